#pragma once
// How the unattended player (--autoplay) deals with skins, with taps through the pointer input as a player's
// finger would: a skin offer is answered once it has settled (its ad watched when the button can be pressed, else
// closed); and when the gold buys the cheapest locked coin skin, it opens the skin window from the HUD, picks the
// skin's tab, scrolls with the arrows until the skin is centred, buys it (which equips it) and closes the window.
// It gives up on a visit that takes too long, and waits a while before the next one. It looks every few frames.

#include "engine/input/InputSource.h"

#include <memory>

namespace engine {
class Component;
}

namespace game {

class AutoplaySkinTaps final : public engine::InputSource {
public:
    explicit AutoplaySkinTaps(std::unique_ptr<engine::InputSource> inner) : m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kSettleFrames = 40;        // a window's opening animation has ended by then
    static constexpr int kLookEvery = 10;
    static constexpr int kGiveUpFrames = 1200;      // a visit of the skin window longer than this is cut short
    static constexpr int kBetweenVisits = 60 * 60;  // frames after a visit before the next one

    // The next tap, or null while nothing is to be tapped now.
    const engine::Component* ChooseTap(int frame);
    const engine::Component* TapInSkinWindow(int frame);
    void Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out);

    std::unique_ptr<engine::InputSource> m_inner;
    int m_target = -1;           // the skin being bought
    int m_visitSince = -1;       // the frame the skin window was opened for m_target
    int m_nextVisit = 0;
    int m_offerSeen = -1;        // the frame the open offer was first seen
    int m_releaseAt = -1;
    int m_lastTap = -1000;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
