/*
 * Buys skins with gold in visits to the skin window, and answers the skin offer that may pop up.
 * ChooseTap serves the offer first, then an open skin window through TapInSkinWindow, and only
 * with neither open considers a new visit from the HUD. The skin to buy is fixed in m_target when
 * the visit starts, and each look compares the window with it to find the next tap. A visit ends
 * by purchase or by running out of time, and m_nextVisit then holds off the next one.
 */
#include "app/tallowmere/AutoplaySkinTaps.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinSystem.h"
#include "ui/framework/UIScrollView.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UISkinPopup.h"
#include "ui/game/UISkinUnlock.h"

#include <string>

namespace game {
namespace {

// Made once: the unattended player looks for these windows every frame.
const std::string kSkinSelection = "ui/windows/skin_selection";
const std::string kSkinPopup = "ui/windows/skin_popup";

template <class T> T* OpenWindow(const std::string& name) {
    const GameUIManager* manager = GameUIManager::Instance();
    auto* window = manager ? dynamic_cast<T*>(manager->GetUIElement(name)) : nullptr;
    return window && window->IsActiveAndEnabled() && !window->IsClosing() ? window : nullptr;
}

bool CanTap(const engine::Button* button) {
    return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}

// The cheapest locked skin the gold buys now, or -1.
int CheapestAffordableSkin(const SkinSystem& skins) {
    int best = -1;
    for (int i = 0; i < skins.SkinCount(); ++i) {
        if (!skins.CanBuySkinWithCoins(i)) continue;
        // Strictly cheaper, so among equal prices the lowest index wins: costs of 300, 200 and 200
        // give the second skin.
        if (best < 0 || skins.GetSkinData(i).m_costCoins < skins.GetSkinData(best).m_costCoins) best = i;
    }
    return best;
}

engine::Vector2 SkinButtonCentre(const engine::Component& component) {
    const auto* rect = component.GetComponent<engine::RectTransform>();
    if (!rect) return {0.f, 0.f};
    const engine::UIRect area = rect->ScreenRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

}  // namespace

void AutoplaySkinTaps::Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out) {
    m_tapPosition = SkinButtonCentre(button);
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
    m_lastTap = frame;
}

const engine::Component* AutoplaySkinTaps::TapInSkinWindow(int frame) {
    UISkinUnlock* window = OpenWindow<UISkinUnlock>(kSkinSelection);
    SkinSystem* skins = SkinSystem::Instance();
    if (!window || !skins) return nullptr;
    // Besides animations, 20 frames must pass after a tap, so the window has reacted before its
    // state is read again.
    if (window->IsPlayingAnimation() || window->IsUnlockRunning() || frame < m_lastTap + 20) return nullptr;
    // Without a target the window is simply closed; this also repeats the closing tap if the
    // window is still open at a later look.
    const bool done = m_target < 0 || skins->HasUnlockedSkin(m_target) || frame > m_visitSince + kGiveUpFrames;
    if (done) {
        if (m_target >= 0 && skins->HasUnlockedSkin(m_target)) {
            engine::Log::Info("Autoplay: bought the skin \"{}\"", skins->GetSkinData(m_target).m_name);
        }
        // Cleared only after the log line above, which needs the index to name the skin.
        m_target = -1;
        m_nextVisit = frame + kBetweenVisits;
        return window->m_buttonClose.Get();
    }
    const int category = static_cast<int>(skins->GetSkinData(m_target).m_category);
    // The tab comes first, because the scroll view and arrows used below belong to the category on
    // show.
    if (window->CategoryIndex() != category) return window->m_categories[static_cast<size_t>(category)].button.Get();
    const UIScrollView* view = window->m_categories[static_cast<size_t>(category)].customScrollView.Get();
    if (!view || view->IsAnimating()) return nullptr;
    const int selected = skins->m_selectedSkinIndex;
    if (selected == m_target) {
        engine::Button* buy = window->m_buttonBuyWithCoins.Get();
        // The purchase is not assumed from the tap: a later look sees the skin unlocked and closes
        // the window. If the button cannot be pressed, this waits until the visit's time is up.
        return CanTap(buy) ? buy : nullptr;
    }
    // For target 5, a selected 3 calls for the right arrow and a selected 7 for the left. The
    // selection is read again before each further tap.
    engine::Button* arrow = selected < m_target ? window->m_buttonScrollRight.Get() : window->m_buttonScrollLeft.Get();
    return CanTap(arrow) ? arrow : nullptr;
}

const engine::Component* AutoplaySkinTaps::ChooseTap(int frame) {
    if (const UISkinPopup* offer = OpenWindow<UISkinPopup>(kSkinPopup)) {
        if (m_offerSeen < 0) m_offerSeen = frame;
        if (frame < m_offerSeen + kSettleFrames || offer->IsPlayingAnimation()) return nullptr;
        const GameRewardedAdButton* watch = offer->m_rvButton.Get();
        if (watch && watch->CanBePressed() && !watch->IsWaitingOnAd()) return watch;
        // While the ad is on its way the offer is left alone; otherwise an ad that is not ready,
        // or a missing button, means closing it.
        return watch && watch->IsWaitingOnAd() ? nullptr : offer->m_buttonClose.Get();
    }
    // Reset while no offer is open, so that the next one gets its full settling time.
    m_offerSeen = -1;
    if (const engine::Component* tap = TapInSkinWindow(frame)) return tap;
    // A null tap can mean either no window or one that needs waiting; in the second case no new
    // visit may begin.
    if (OpenWindow<UISkinUnlock>(kSkinSelection)) return nullptr;

    const SkinSystem* skins = SkinSystem::Instance();
    const GameUIManager* manager = GameUIManager::Instance();
    const HUD* hud = HUD::Instance();
    if (!skins || !manager || !hud || !GameManager::IsInitialized() || frame < m_nextVisit) return nullptr;
    // Visits start only in a peaceful level with no other window open.
    if (GameManager::CurrentLevelType() != LevelType::Peaceful || manager->PopupWindowCount() != 0) return nullptr;
    const int target = CheapestAffordableSkin(*skins);
    engine::Button* button = hud->m_buttonSkinSelection.Get();
    if (target < 0 || !CanTap(button)) return nullptr;
    m_target = target;
    // Starts the time limit for this visit. If the tap does not open the window, m_nextVisit is
    // unchanged and a later look simply tries again.
    m_visitSince = frame;
    engine::Log::Info("Autoplay: opening the skin window to buy \"{}\"", skins->GetSkinData(target).m_name);
    return button;
}

void AutoplaySkinTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    // Handled before the look interval is tested, since the frame after a tap need not be a look
    // frame.
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_releaseAt >= 0 || frame % kLookEvery != 0) return;
    if (const engine::Component* tap = ChooseTap(frame)) Tap(frame, *tap, out);
}

}  // namespace game
