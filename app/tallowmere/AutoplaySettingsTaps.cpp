/*
 * Walks once through a fixed chain of steps, each tap moving m_step on to the next. StepTarget
 * names the control for the present step and ends the visit when the window is gone, while Collect
 * does the timing and the advance. The Open step taps nothing: it only checks that the first tap
 * brought the window up. Once Done is reached, only the wrapped source and a release still due add
 * events.
 */
#include "app/tallowmere/AutoplaySettingsTaps.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UISettings.h"

namespace game {

namespace {

const UISettings* OpenSettingsWindow() {
    const HUD* hud = HUD::Instance();
    const GameUIManager* manager = GameUIManager::Instance();
    if (!hud || !manager || !hud->m_settingsPrefab) return nullptr;
    const auto* window = dynamic_cast<const UISettings*>(manager->GetUIElement(hud->m_settingsPrefab->Name()));
    return window && window->IsActiveAndEnabled() && !window->IsClosing() ? window : nullptr;
}

}  // namespace

const engine::Component* AutoplaySettingsTaps::StepTarget() {
    const UISettings* window = OpenSettingsWindow();
    switch (m_step) {
    case Step::WaitForPlay: {
        const LevelManager* level = LevelManager::Instance();
        const GameUIManager* manager = GameUIManager::Instance();
        // If one of these fails, the step stays as it is and is tried again at the next look.
        const bool playing = GameManager::IsInitialized() && level && level->State() == LevelState::Playing &&
                             manager && manager->PopupWindowCount() == 0 && !GameManager::Instance()->IsSwitchingLevel();
        const HUD* hud = HUD::Instance();
        return playing && hud ? hud->m_buttonSettings.Get() : nullptr;
    }
    case Step::Open:
        // The tap opened it, or something else took the screen: then the visit is over.
        if (!window) m_step = Step::Done;
        return nullptr;
    case Step::MusicOff:
    // Both steps tap the same toggle, so the second tap undoes the first and the player's setting
    // ends as it began.
    case Step::MusicOn:
        if (!window) {
            m_step = Step::Done;
            return nullptr;
        }
        return window->IsPlayingAnimation() ? nullptr : window->m_toggleMusic.Get();
    case Step::Close:
        if (!window) m_step = Step::Done;
        return window && !window->IsPlayingAnimation() ? window->m_buttonClose.Get() : nullptr;
    case Step::Done: return nullptr;
    }
    return nullptr;
}

void AutoplaySettingsTaps::Tap(int frame, const engine::Component& control, std::vector<engine::InputEvent>& out) {
    const auto* rect = control.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::UIRect area = rect->ScreenRect();
    m_tapPosition = {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
    // With a tap at frame 1230, the release is at 1231 and the next step is looked at from 1270.
    m_nextTapAt = frame + kSettleFrames;
}

void AutoplaySettingsTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    // Stands before the Done test below: the closing tap sets Done at once, and its finger must
    // still be lifted on the next frame.
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_step == Step::Done || m_releaseAt >= 0 || frame < m_nextTapAt || frame % kLookEvery != 0) return;
    if (m_step == Step::WaitForPlay) {
        // The clock starts when the game manager is first seen initialized, not when a level is
        // being played. Seen at frame 30, the visit may begin from 1230.
        if (m_playSince < 0 && GameManager::IsInitialized()) m_playSince = frame;
        if (m_playSince < 0 || frame < m_playSince + kVisitAfter) return;
    }
    if (m_step == Step::Open) {
        // Called for its effect on m_step alone: it returns null in this step, but sets Done if
        // the window did not open.
        StepTarget();
        if (m_step == Step::Open && OpenSettingsWindow()) m_step = Step::MusicOff;
        return;
    }
    const engine::Component* target = StepTarget();
    if (!target) return;
    // Indexed by m_step, so the order must follow the Step enum; the empty entry is Open, which
    // never gets this far.
    static constexpr const char* kWhat[] = {"opens the settings", "", "switches the music off", "switches the music on",
                                            "closes the settings"};
    engine::Log::Info("Autoplay: {}", kWhat[static_cast<int>(m_step)]);
    Tap(frame, *target, out);
    m_step = static_cast<Step>(static_cast<int>(m_step) + 1);
}

}  // namespace game
