/*
 * Turns an open NPC window into pointer taps, one button at a time. The wrapped source adds its
 * events first; then a finger that is down is lifted, or else the window is looked up and its
 * button chosen afresh from the window's present state. m_window and m_seenSince carry the
 * settling wait from call to call. The release is matched to one exact frame, so Collect needs
 * consecutive frame numbers.
 */
#include "app/tallowmere/AutoplayNpcTaps.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shared/ILootHolder.h"
#include "game/shared/LootType.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UINpcLootConverter.h"
#include "ui/game/UINpcLootMiner.h"

#include <string>

namespace game {

namespace {

// The names outlive the calls: built once, so looking for a window every few frames allocates nothing.
const std::string kConverterWindow = "ui/windows/npc_loot_converter";
const std::string kMinerWindow = "ui/windows/npc_loot_miner";

template <class W> W* OpenNpcWindow(const std::string& name) {
    const GameUIManager* manager = GameUIManager::Instance();
    auto* window = manager ? dynamic_cast<W*>(manager->GetUIElement(name)) : nullptr;
    // A closing window counts as gone, so its buttons are not tapped again on its way out.
    return window && window->GetGameObject().ActiveInHierarchy() && !window->IsClosing() ? window : nullptr;
}

engine::Vector2 NpcTapCentre(const engine::Component& component) {
    const auto* rect = component.GetComponent<engine::RectTransform>();
    if (!rect) return {0.f, 0.f};
    const engine::UIRect area = rect->ScreenRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

}  // namespace

const engine::Component* AutoplayNpcTaps::ChooseTap() {
    if (UINpcLootConverter* converter = OpenNpcWindow<UINpcLootConverter>(kConverterWindow)) {
        // Set before the animation test: a null button with m_window set makes Collect wait, while
        // a null m_window means that nothing is open.
        m_window = converter;
        if (converter->IsPlayingAnimation()) return nullptr;
        if (converter->CanConvert() && converter->m_buttonConvertAll) return converter->m_buttonConvertAll.Get();
        return converter->m_buttonClose.Get();
    }
    if (UINpcLootMiner* miner = OpenNpcWindow<UINpcLootMiner>(kMinerWindow)) {
        m_window = miner;
        if (miner->IsPlayingAnimation()) return nullptr;
        int cost = 0;
        LootType type = LootType::Invalid;
        ILootHolder* holder = nullptr;
        // Asked anew for each tap, so upgrades repeat until this fails and the close button is
        // chosen. Only the yes or no matters here, not the three arguments.
        if (miner->CanUpgrade(cost, type, holder) && miner->m_buttonUpgrade) return miner->m_buttonUpgrade.Get();
        return miner->m_buttonClose.Get();
    }
    m_window = nullptr;
    return nullptr;
}

void AutoplayNpcTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_releaseAt >= 0 || (m_seenSince < 0 && frame % kLookEvery != 0)) return;
    // ChooseTap overwrites m_window, so the old value is kept to notice a change of window, which
    // restarts the wait.
    const void* before = m_window;
    const engine::Component* button = ChooseTap();
    if (!m_window) {
        m_seenSince = -1;
        return;
    }
    if (m_window != before || m_seenSince < 0) m_seenSince = frame;
    if (!button || frame < m_seenSince + kSettleFrames) return;
    engine::Log::Info("Autoplay: tapping {} on an NPC window at input frame {}", button->GetGameObject().Name(), frame);
    m_tapPosition = NpcTapCentre(*button);
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
    // A tap at frame 100 is lifted at 101, and the next can come at 140.
    m_seenSince = frame;   // the next tap waits for the window to settle again
}

}  // namespace game
