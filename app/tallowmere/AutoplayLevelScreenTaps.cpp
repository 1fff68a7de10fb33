/*
 * Adds pointer taps to the events of an inner input source, so that win screens, the new world
 * announcement and the level map are answered without a player. Collect either releases the last
 * press or asks ChooseTap which screen is up and which button it wants. A screen must stay the
 * same for a settling time before it is tapped. An announced world is remembered across screens
 * and later sends the taps through the HUD to the map.
 */
#include "app/tallowmere/AutoplayLevelScreenTaps.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CheckForNewWorldUnlock.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UILevelElement.h"
#include "ui/game/UILevelSelection.h"
#include "ui/game/UINewWorldUnlocked.h"
#include "ui/game/UIWinScreen.h"
#include "ui/game/UIWinScreen2.h"

namespace game {

namespace {

// The window of the template, open and done with its opening; looked up by name, so looking takes nothing from
// the heap.
template <class T> const T* SettledScreen(const GameUIManager& windows, const engine::AssetRef<engine::Template>& source) {
    if (!source) return nullptr;
    const auto* screen = dynamic_cast<const T*>(windows.GetUIElement(source->Name()));
    // A screen that is closing or animating counts as absent, so its settling time starts only
    // once it can be used.
    if (!screen || !screen->GetGameObject().ActiveSelf() || screen->IsClosing() || screen->IsPlayingAnimation()) return nullptr;
    return screen;
}

engine::Vector2 ScreenCentreOf(const engine::Component& component) {
    const auto* rect = component.GetComponent<engine::RectTransform>();
    if (!rect) return {0.f, 0.f};
    const engine::UIRect area = rect->ScreenRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

// "Next" leads somewhere only when the arena chosen next is not the one just won.
bool NextArenaIsAnother() {
    const GameManager* manager = GameManager::Instance();
    return manager && (GameManager::CurrentLevelType() != LevelType::Dungeon ||
                       manager->SaveManager().Data().m_dungeonLevelIndex != GameManager::CurrentLevelIndex());
}

}  // namespace

const engine::AssetRef<engine::Template>& AutoplayLevelScreenTaps::AnnouncementTemplate() const {
    static const engine::AssetRef<engine::Template> none;
    // The watcher is searched for again only while the reference is empty; the static empty
    // template allows a return by reference without one.
    if (!m_unlockWatcher && GameManager::Instance()) {
        m_unlockWatcher = GameManager::Instance()->GetGameObject().GetComponentInChildren<CheckForNewWorldUnlock>();
    }
    const CheckForNewWorldUnlock* watcher = m_unlockWatcher.Get();
    return watcher ? watcher->m_windowPrefab : none;
}

// Earlier screens win over later ones. A screen without a button means wait and keep counting its
// frames; an empty choice makes Collect forget the screen.
AutoplayLevelScreenTaps::Choice AutoplayLevelScreenTaps::ChooseTap() const {
    const GameUIManager* windows = GameUIManager::Instance();
    if (!windows) return {};
    const HUD* hud = HUD::Instance();
    // The second win screen's template is named only by the first one's, so it is read from that
    // template and not from an open window.
    const auto* winTemplate = windows->m_winScreenPrefab ? UITemplateCheck::FindOnNode<UIWinScreen>(*windows->m_winScreenPrefab, 0) : nullptr;
    if (const auto* win = SettledScreen<UIWinScreen>(*windows, windows->m_winScreenPrefab)) {
        const GameRewardedAdButton* ad = win->m_rvButtonGoldMultiplier.Get();
        if (ad && ad->IsWaitingOnAd()) return {win, nullptr};   // the ad covers the screen
        if (m_watchAd && ad && ad->CanBePressed()) return {win, ad->GetButton()};
        // A player who means to watch gives the ad a few seconds to come.
        if (m_watchAd && ad && m_framesOnScreen < kWaitForAdFrames) return {win, nullptr};
        return {win, win->m_buttonContinue.Get()};
    }
    if (const auto* next = winTemplate ? SettledScreen<UIWinScreen2>(*windows, winTemplate->m_nextWinScreenPrefab) : nullptr) {
        return {next, m_fightOn && NextArenaIsAnother() ? next->m_buttoNext.Get() : next->m_buttonHome.Get()};
    }
    if (const auto* announced = SettledScreen<UINewWorldUnlocked>(*windows, AnnouncementTemplate())) {
        return {announced, announced->m_buttonClose.Get(), announced->WorldIndex()};
    }
    if (m_worldToVisit < 0) return {};
    if (const auto* map = hud ? SettledScreen<UILevelSelection>(*windows, hud->m_levelSelectionPrefab) : nullptr) {
        for (const auto& element : map->Elements()) {
            if (element && element->LevelIndex() == m_worldToVisit && element->Unlocked()) {
                return {map, element->m_button.Get(), -1, true};
            }
        }
        // A world that is missing or locked closes the map, and this too ends the visit, so the
        // map is not reopened for it.
        return {map, map->m_buttonClose.Get(), -1, true};
    }
    // Nothing open: the map from the HUD, while a peaceful level plays.
    const engine::Button* open = hud ? hud->m_buttonLevelSelection.Get() : nullptr;
    if (!open || !open->IsInteractable() || windows->PopupWindowCount() > 0) return {};
    if (GameManager::Instance()->IsSwitchingLevel()) return {};
    // The visit stays pending here, since this tap only opens the map.
    return {hud, open};
}

void AutoplayLevelScreenTaps::Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out) {
    m_tapPosition = ScreenCentreOf(button);
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    // A press at frame 200 is released at 201, at the stored position even if the button has
    // moved.
    m_releaseAt = frame + 1;
}

void AutoplayLevelScreenTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    // The match is exact, so Collect must be called for every frame in turn; a pending release
    // holds back further looks.
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_releaseAt >= 0 || (m_seenSince < 0 && frame % kLookEvery != 0)) return;
    // Set before ChooseTap, which reads it to limit the wait for an ad.
    m_framesOnScreen = m_seenSince < 0 ? 0 : frame - m_seenSince;
    const Choice choice = ChooseTap();
    if (!choice.screen) {
        m_screen = nullptr;
        m_seenSince = -1;
        return;
    }
    // The draws are made once per appearance. The choice just made still used the old ones, so it
    // is dropped.
    if (choice.screen != m_screen) {
        m_screen = choice.screen;
        m_seenSince = frame;
        m_watchAd = m_random.Value() < kWatchGoldAd;
        m_fightOn = m_random.Value() < kNextArena;
        return;
    }
    if (frame < m_seenSince + kSettleFrames || !choice.button) return;
    if (choice.announcedWorld >= 0) m_worldToVisit = choice.announcedWorld;
    if (choice.answersVisit) m_worldToVisit = -1;
    engine::Log::Info("Autoplay: tapping {} on a level screen", choice.button->GetGameObject().Name());
    Tap(frame, *choice.button, out);
    // If the same screen stays open, it is followed as a new one, with fresh draws and a full
    // settling time before the next tap.
    m_screen = nullptr;
    m_seenSince = -1;
}

}  // namespace game
