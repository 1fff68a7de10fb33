#include "app/tallowmere/AutoplayLevelScreenTaps.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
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

template <class T> T* SettledScreen(const GameUIManager& windows, int layer) {
    for (UIElement* element : windows.GetAllUIElements(layer)) {
        auto* screen = dynamic_cast<T*>(element);
        if (screen && screen->GetGameObject().ActiveSelf() && !screen->IsClosing() && !screen->IsPlayingAnimation()) {
            return screen;
        }
    }
    return nullptr;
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

AutoplayLevelScreenTaps::Choice AutoplayLevelScreenTaps::ChooseTap() const {
    const GameUIManager* windows = GameUIManager::Instance();
    if (!windows) return {};
    const int popup = windows->PopupWindowLayer();
    if (const auto* win = SettledScreen<UIWinScreen>(*windows, popup)) {
        const GameRewardedAdButton* ad = win->m_rvButtonGoldMultiplier.Get();
        if (ad && ad->IsWaitingOnAd()) return {win, nullptr};   // the ad covers the screen
        if (m_watchAd && ad && ad->CanBePressed()) return {win, ad->GetButton()};
        // A player who means to watch gives the ad a few seconds to come.
        if (m_watchAd && ad && m_framesOnScreen < kWaitForAdFrames) return {win, nullptr};
        return {win, win->m_buttonContinue.Get()};
    }
    if (const auto* next = SettledScreen<UIWinScreen2>(*windows, LayerNumber(UILayer::Default))) {
        return {next, m_fightOn && NextArenaIsAnother() ? next->m_buttoNext.Get() : next->m_buttonHome.Get()};
    }
    if (const auto* announced = SettledScreen<UINewWorldUnlocked>(*windows, popup)) {
        return {announced, announced->m_buttonClose.Get(), announced->WorldIndex()};
    }
    if (m_worldToVisit < 0) return {};
    if (const auto* map = SettledScreen<UILevelSelection>(*windows, popup)) {
        for (const auto& element : map->Elements()) {
            if (element && element->LevelIndex() == m_worldToVisit && element->Unlocked()) {
                return {map, element->m_button.Get(), -1, true};
            }
        }
        return {map, map->m_buttonClose.Get(), -1, true};
    }
    // Nothing open: the map from the HUD, while a peaceful level plays.
    const HUD* hud = HUD::Instance();
    const engine::Button* open = hud ? hud->m_buttonLevelSelection.Get() : nullptr;
    if (!open || !open->IsInteractable() || windows->PopupWindowCount() > 0) return {};
    if (GameManager::Instance()->IsSwitchingLevel()) return {};
    return {hud, open};
}

void AutoplayLevelScreenTaps::Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out) {
    m_tapPosition = ScreenCentreOf(button);
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
}

void AutoplayLevelScreenTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_releaseAt >= 0 || (m_seenSince < 0 && frame % kLookEvery != 0)) return;
    m_framesOnScreen = m_seenSince < 0 ? 0 : frame - m_seenSince;
    const Choice choice = ChooseTap();
    if (!choice.screen) {
        m_screen = nullptr;
        m_seenSince = -1;
        return;
    }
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
    m_screen = nullptr;
    m_seenSince = -1;
}

}  // namespace game
