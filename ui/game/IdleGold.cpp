/*
 * Turns time away into a one-time gold offer. Create measures the time since the last save and
 * keeps the result of GoldFor as pending, Update hands it to a window once GameUIManager exists,
 * and Pay credits a claimed amount. The pending flag links the first two steps, and the component
 * switches itself off once that flag is clear.
 */
#include "ui/game/IdleGold.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "game/flow/GameManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UIIdleGold.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

void IdleGold::Describe(engine::Fields<IdleGold>& f) {
    f("m_goldPerOfflineHour", &IdleGold::m_goldPerOfflineHour)("m_rvMultiplier", &IdleGold::m_rvMultiplier)(
        "m_minTimeMinutes", &IdleGold::m_minTimeMinutes);
}

std::optional<int> IdleGold::GoldFor(TimeSpan span, int goldPerOfflineHour, int minTimeMinutes) {
    // One TimeSpan tick is 100 ns, so 10,000,000 of them make a second.
    constexpr double kTicksPerMinute = 60.0 * 10'000'000.0;
    const double minutes = static_cast<double>(span.count()) / kTicksPerMinute;
    const float perMinute = static_cast<float>(goldPerOfflineHour) / 60.f;
    // Clamped before the cast: years away (or a broken date) must not overflow the amount.
    const double gold = std::trunc(std::clamp(minutes * perMinute, double(INT_MIN), double(INT_MAX)));
    // At 30 gold an hour the rate is 0.5 a minute, so 5 minutes give 2.5, cut to 2. A negative
    // span at that rate fails the first test.
    if (gold < 1 || minutes < minTimeMinutes) return std::nullopt;
    return static_cast<int>(gold);
}

void IdleGold::Create() {
    const GameManager* manager = GameManager::Instance();
    if (!manager) return;
    const TimeSpan span(manager->SaveManager().GetTimeSinceLastSave());
    const std::optional<int> gold = GoldFor(span, m_goldPerOfflineHour, m_minTimeMinutes);
    m_pending = gold.has_value();
    m_pendingGold = gold.value_or(0);
    m_pendingTimePassed = gold ? span : TimeSpan(0);
    if (m_pending) {
        engine::Log::Info("IdleGold: {} gold for {} away", m_pendingGold, FormatTimeSpanAuto(span));
        // Update may already have run with nothing pending and switched the component off.
        SetEnabled(true);
    }
}

// Off the frame once the offer has been made (or there was none): it is made at most once per run.
void IdleGold::Update() {
    GameUIManager* ui = GameUIManager::Instance();
    if (m_pending && ui) {
        // Cleared before the window is made, so a failed creation is not tried again in the next
        // frame. Without a GameUIManager the flag stays set and the component keeps waiting.
        m_pending = false;
        if (auto* window = dynamic_cast<UIIdleGold*>(
                ui->AddUIElement(ui->m_idleGoldPrefab, UILifeTime::Permanent, false, ui->PopupWindowLayer()))) {
            window->Create(m_pendingTimePassed, m_pendingGold, m_rvMultiplier);
        }
    }
    if (!m_pending) SetEnabled(false);
}

void IdleGold::Pay(int gold) {
    GameManager* manager = GameManager::Instance();
    if (!manager || gold <= 0) return;
    manager->SaveManager().AddLoot(LootType::Gold, gold, false);
    manager->SaveManager().Save();
}

}  // namespace game
