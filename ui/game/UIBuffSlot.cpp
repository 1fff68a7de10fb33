/*
 * Polls the player's buff each frame and shows it as an icon, a ring and a countdown. Start
 * records the slot's full height before hiding it; Update then finds the status, shows or
 * collapses the slot, and refreshes the ring and the text. The longest time seen and the last
 * second written carry over between frames and are reset when the buff ends.
 */
#include "ui/game/UIBuffSlot.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/shared/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace game {

void UIBuffSlot::Describe(engine::Fields<UIBuffSlot>& f) {
    f("m_buffType", &UIBuffSlot::m_buffType)("m_child", &UIBuffSlot::m_child)("m_imageIcon", &UIBuffSlot::m_imageIcon)(
        "m_imageTimeFill", &UIBuffSlot::m_imageTimeFill)("m_textTimeLeft", &UIBuffSlot::m_textTimeLeft)(
        "m_formatTimeLeft", &UIBuffSlot::m_formatTimeLeft);
}

void UIBuffSlot::Start() {
    m_rect = GetComponent<engine::RectTransform>();
    // Must be read before the first Show, which sets the height to 0.
    if (engine::RectTransform* rect = m_rect.Get()) m_startHeight = rect->m_sizeDelta.y;
    const GameManagerData* data = GameManager::Data();
    const auto index = static_cast<size_t>(m_buffType);
    engine::Image* icon = m_imageIcon.Get();
    if (icon && data && index < data->m_buffIcons.size()) icon->SetSprite(data->m_buffIcons[index]);
    Show(false);
    Update();
}

CharacterStatus* UIBuffSlot::PlayerStatus() {
    const LevelManager* level = LevelManager::Instance();
    engine::GameObject* player = level ? level->Player() : nullptr;
    // The component lookup runs only when the player object changes, for instance to null between
    // levels; otherwise the cached status is returned.
    if (m_player.Get() != player) {
        m_player = player;
        m_status = player ? player->GetComponent<CharacterStatus>() : nullptr;
    }
    return m_status.Get();
}

void UIBuffSlot::Show(bool shown) {
    engine::GameObject* child = m_child.Get();
    // Returning when nothing changes keeps Update from resizing the slot every frame.
    if (!child || child->ActiveSelf() == shown) return;
    child->SetActive(shown);
    if (engine::RectTransform* rect = m_rect.Get()) rect->SetSizeDelta({rect->m_sizeDelta.x, shown ? m_startHeight : 0.f});
}

void UIBuffSlot::Update() {
    const CharacterStatus* status = PlayerStatus();
    const std::optional<BuffData> buff = status ? status->GetBuff(m_buffType) : std::nullopt;
    Show(buff.has_value());
    if (!buff) {
        m_longestTimeLeft = 0.f;
        // No running buff rounds up to -1, so the next grant writes its text even if it starts at
        // the second last shown.
        m_shownSeconds = -1;
        return;
    }
    m_longestTimeLeft = std::max(m_longestTimeLeft, buff->timeLeft);
    // After a 10 s grant, 4 s left fills 0.4; a new grant to 15 s raises the longest time and
    // fills the ring again.
    if (engine::Image* fill = m_imageTimeFill.Get()) fill->SetFillAmount(buff->timeLeft / m_longestTimeLeft);
    // Rounded up: a buff with 0.4 s left still reads 1, and 0 is never shown while it runs.
    const int seconds = static_cast<int>(std::ceil(buff->timeLeft));
    engine::Text* text = m_textTimeLeft.Get();
    if (!text || seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    std::string shown = m_formatTimeLeft;
    if (const size_t at = shown.find("{0}"); at != std::string::npos) {
        // Replaces the three characters of the first "{0}"; a format without it is shown as it
        // stands.
        shown.replace(at, 3, FormatTimeSpanAuto(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(seconds))));
    }
    text->SetText(shown);
}

}  // namespace game
