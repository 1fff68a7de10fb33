#pragma once
// How the unattended player (--autoplay) answers the NPC windows it walks into, with taps through the pointer
// input as a player's finger would: at the converter it sells all it can, else it closes the window; at a loot
// miner it upgrades when it can pay, else it closes the window (an open NPC window holds the hero still). It
// looks for an open window every few frames.

#include "engine/input/InputSource.h"
#include "engine/math/Math.h"

#include <memory>

namespace engine {
class Component;
}

namespace game {

class AutoplayNpcTaps final : public engine::InputSource {
public:
    explicit AutoplayNpcTaps(std::unique_ptr<engine::InputSource> inner) : m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kSettleFrames = 40;   // the window's opening animation has ended by then
    static constexpr int kLookEvery = 10;

    // The button to tap on the open NPC window, or null.
    const engine::Component* ChooseTap();

    std::unique_ptr<engine::InputSource> m_inner;
    const void* m_window = nullptr;   // the window open now, only compared
    int m_seenSince = -1;
    int m_releaseAt = -1;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
