/*
 * Shows the player's level and experience by easing the displayed values toward those in the save.
 * When the save is ahead, the bar first fills up, then steps one level, plays the sound and queues
 * the level-up event, so the event marks the moment the bar gets there and not the moment the save
 * changed. OnEnable takes the starting values once, Update moves them and Apply writes what
 * changed to the image and texts.
 */
#include "ui/game/UIPlayerExpBar.h"

#include "audio/BaseAudioManager2D.h"
#include "core/EventManager.h"
#include "core/EventPool.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "ui/game/HUD.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Above this the fill counts as full and the next level shows.
constexpr float kLevelUpFill = 0.99f;

// Null until the game manager exists; callers leave the bar as it is and try again later.
const SaveDataManager* ExpBarSaves() {
    const GameManager* manager = GameManager::Instance();
    return manager ? &manager->SaveManager() : nullptr;
}

}  // namespace

void UIPlayerExpBar::Describe(engine::Fields<UIPlayerExpBar>& f) {
    f("m_fillImage", &UIPlayerExpBar::m_fillImage)("m_textPlayerLevel", &UIPlayerExpBar::m_textPlayerLevel)(
        "m_formatPlayerLevel", &UIPlayerExpBar::m_formatPlayerLevel)("m_lerpSpeed", &UIPlayerExpBar::m_lerpSpeed)(
        "m_experienceText", &UIPlayerExpBar::m_experienceText);
}

// Null when no bar is registered or the current one is of another type.
UIPlayerExpBar* UIPlayerExpBar::Instance() { return dynamic_cast<UIPlayerExpBar*>(IExperienceBar::Current()); }

// Registered for its whole life, not while shown: the HUD hides its content while the player is dead, and the
// level gates must not close then.
void UIPlayerExpBar::Awake() { Register(*this); }

void UIPlayerExpBar::OnDestroy() { Unregister(*this); }

void UIPlayerExpBar::OnEnable() {
    // The starting values are taken only once. Showing the bar again keeps its level and fill, so
    // levels gained while it was hidden are still played out.
    if (m_started) return;
    const SaveDataManager* saves = ExpBarSaves();
    if (!saves) return;
    m_started = true;
    m_currentLevel = saves->Data().m_playerLevel;
    m_currentExpPercent = saves->GetExpPercentage();
    Apply();
}

void UIPlayerExpBar::Update() {
    // Covers a bar that was enabled before the save could be read.
    if (!m_started) OnEnable();
    const SaveDataManager* saves = ExpBarSaves();
    if (!saves) return;
    // Clamped so a long frame lands on the target instead of overshooting it. A speed of 5 over
    // 0.1 seconds closes half of the remaining gap.
    const float t = std::clamp(m_lerpSpeed * engine::Time::Current().DeltaTime(), 0.f, 1.f);
    if (m_currentLevel < saves->Data().m_playerLevel) {
        m_currentExpPercent += (1.f - m_currentExpPercent) * t;
        // Easing only nears 1, so a threshold has to end it: from 0.5 with t at 0.5, the sixth
        // step gives about 0.992 and passes. At most one level is gained per frame, so a save two
        // levels ahead fills the bar twice and queues two events.
        if (m_currentExpPercent > kLevelUpFill) {
            m_currentExpPercent = 0;
            ++m_currentLevel;
            if (BaseAudioManager2D* audio = BaseAudioManager2D::InstanceBase()) audio->PlaySound("player_level_up");
            EventManager::QueueEvent(MakeEvent<Event_PlayerLevelUp>(m_currentLevel, 0.f));
        }
    } else {
        m_currentExpPercent += (saves->GetExpPercentage() - m_currentExpPercent) * t;
    }
    Apply();
}

void UIPlayerExpBar::Apply() {
    if (engine::Image* fill = m_fillImage.Get(); fill && fill->FillAmount() != m_currentExpPercent) {
        fill->SetFillAmount(m_currentExpPercent);
    }
    if (engine::Text* level = m_textPlayerLevel.Get(); level && m_shownLevel != m_currentLevel) {
        level->SetText(FormatLevelText(m_formatPlayerLevel, m_currentLevel + 1));
    }
    // Must run before the shown level is updated, because it compares that level too.
    ApplyExperienceText();
    m_shownLevel = m_currentLevel;
}

// At the last level there is no next one to fill toward: the text reads "MAX".
void UIPlayerExpBar::ApplyExperienceText() {
    engine::Text* text = m_experienceText.Get();
    if (!text) return;
    const GameManagerData* tuning = GameManager::Data();
    // Both the experience table and the level count must allow a next level. With 10 levels,
    // stored level 8 still has one and level 9 does not.
    const bool hasNext = tuning && m_currentLevel >= 0 &&
                         m_currentLevel < static_cast<int>(tuning->m_playerNeededExpPerLevel.size()) &&
                         m_currentLevel < tuning->m_playerLevelCount - 1;
    const int needed = hasNext ? tuning->m_playerNeededExpPerLevel[m_currentLevel] : 0;
    // nearbyint rounds half to even in the default rounding mode.
    const int exp = hasNext ? static_cast<int>(std::nearbyint(m_currentExpPercent * static_cast<float>(needed))) : 0;
    // The count follows the eased fill, so it runs along with the bar: 0.25 of 200 reads 50/200.
    // The level is compared as well, so a level change rewrites the text even if both numbers stay
    // the same.
    if (exp == m_shownExp && needed == m_shownNeeded && m_shownLevel == m_currentLevel) return;
    m_shownExp = exp;
    m_shownNeeded = needed;
    text->SetText(hasNext ? std::to_string(exp) + "/" + std::to_string(needed) : std::string("MAX"));
}

}  // namespace game
