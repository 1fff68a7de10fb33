/*
 * Gives each buff offer a single answer, drawn when the offer is first seen and carried out once
 * it has settled. Collect finds the offer through FindOffer, compares it with the remembered
 * m_offer, and lets Tap press the chosen button; the matching release goes out on the next frame,
 * ahead of any new look. m_answered then keeps the offer from being touched again for as long as
 * it stays open.
 */
#include "app/tallowmere/AutoplayOfferTaps.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/UIGetBuff.h"
#include "ui/game/UIRVGetBuff.h"

namespace game {

struct AutoplayOfferTaps::Offer {
    const void* window = nullptr;
    bool isPickup = false;
    const GameRewardedAdButton* watch = nullptr;
    const engine::Button* close = nullptr;
    bool settled = false;   // its opening animation has ended
};

AutoplayOfferTaps::Offer AutoplayOfferTaps::FindOffer() const {
    Offer offer;
    const GameUIManager* manager = GameUIManager::Instance();
    if (const UIGetBuff* window = manager ? manager->GetBuffWindow() : nullptr) {
        // Looked for first: while a pick-up's window is open, a timed offer is not considered.
        offer = {window, true, window->m_rvButtonGetBuff.Get(), window->m_buttonClose.Get(), !window->IsPlayingAnimation()};
    } else if (const UIRVGetBuff* timed = HUD::Instance() ? HUD::Instance()->BuffOffer() : nullptr; timed && !timed->IsClosing()) {
        offer = {timed, false, timed->m_rvButtonGetBuff.Get(), timed->m_buttonClose.Get(), !timed->IsPlayingAnimation()};
    }
    return offer;
}

namespace {

engine::Vector2 CentreOf(const engine::Component& component) {
    const auto* rect = component.GetComponent<engine::RectTransform>();
    if (!rect) return {0.f, 0.f};
    const engine::UIRect area = rect->ScreenRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

}  // namespace

void AutoplayOfferTaps::Tap(int frame, const engine::Vector2& at, std::vector<engine::InputEvent>& out) {
    m_tapPosition = at;
    out.push_back({engine::InputEvent::Type::PointerDown, at});
    m_releaseAt = frame + 1;
    m_answered = true;
}

void AutoplayOfferTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    // The interval holds only while no offer is known; an open one is followed on every frame, so
    // its end is noticed at once.
    if (m_seenSince < 0 && frame % kLookEvery != 0) return;
    const Offer offer = FindOffer();
    if (!offer.window) {
        // Forgetting the pointer lets the same window object, shown again later, count as a new
        // offer with its own draw.
        m_offer = nullptr;
        m_seenSince = -1;
        return;
    }
    if (offer.window != m_offer) {
        m_offer = offer.window;
        m_seenSince = frame;
        m_answered = false;
        const float take = offer.isPickup ? kTakePickupOffer : kTakeTimedOffer;
        // A draw of 0.5 watches a pick-up's offer (below 0.8) but lets a timed one run out (not
        // below 0.35).
        m_answer = m_random.Value() < take ? Answer::Watch : (offer.isPickup ? Answer::Close : Answer::LetRunOut);
    }
    if (m_answered || frame < m_seenSince + kSettleFrames || !offer.settled || m_releaseAt >= 0) return;
    // Readiness is judged only now, at the moment of the tap, since it may have changed since the
    // draw.
    Answer answer = m_answer;
    // Ads not ready: the button keeps its not-ready look and a player closes the offer instead.
    if (answer == Answer::Watch && !(offer.watch && offer.watch->CanBePressed())) {
        answer = offer.isPickup ? Answer::Close : Answer::LetRunOut;
    }
    if (answer == Answer::Watch) {
        engine::Log::Info("Autoplay: watching the ad of a buff offer");
        Tap(frame, CentreOf(*offer.watch), out);
    } else if (answer == Answer::Close && offer.close) {
        engine::Log::Info("Autoplay: closing a buff offer");
        Tap(frame, CentreOf(*offer.close), out);
    } else {
        // Nothing to press, but the offer still counts as answered, so it is not weighed again on
        // later frames.
        m_answered = true;
    }
}

}  // namespace game
