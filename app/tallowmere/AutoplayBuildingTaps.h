#pragma once
// How the unattended player (--autoplay) levels up buildings: while the building window is open and settled, and
// the player carries the next level's price, it taps the window's upgrade button through the pointer input, as a
// player's finger would. It never taps a button that is not interactable. Looking for the window is cheap (the
// interface manager keeps it), but it still looks only every few frames while none is open.

#include "engine/input/InputSource.h"

#include <memory>

namespace game {

class AutoplayBuildingTaps final : public engine::InputSource {
public:
    explicit AutoplayBuildingTaps(std::unique_ptr<engine::InputSource> inner) : m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kLookEvery = 10;      // frames between looks while no window is open
    static constexpr int kSettleFrames = 30;   // frames after the window opened or an upgrade before the next tap

    std::unique_ptr<engine::InputSource> m_inner;
    int m_readyAt = -1;     // frame from which a tap may come; -1 while no window is open
    int m_releaseAt = -1;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
