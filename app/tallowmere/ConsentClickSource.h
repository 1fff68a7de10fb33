#pragma once
// Answers the consent dialog for unattended runs (--consent accept|decline) the way a player does: once the
// consent window has been on screen for a moment, it taps the chosen button through the pointer input, so the
// answer takes the same path as a real touch. Every event of the source beneath (a person at the desktop) passes
// through, and once its tap has closed the window it steps aside for that source. Looking for the window walks the
// scene, so it looks only every few frames.

#include "engine/input/InputSource.h"

#include <memory>

namespace game {

class ConsentClickSource final : public engine::InputSource {
public:
    ConsentClickSource(bool accept, std::unique_ptr<engine::InputSource> inner)
        : m_accept(accept), m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }
    std::unique_ptr<engine::InputSource> StepAside() override;

private:
    static constexpr int kSettleFrames = 30;   // the window's opening animation has ended by then
    static constexpr int kRetryFrames = 60;    // a tap that did not answer is tried again
    static constexpr int kLookEvery = 15;      // frames between looks while no window is open

    bool m_accept;
    std::unique_ptr<engine::InputSource> m_inner;
    int m_seenSince = -1;    // frame the open window was first seen, -1 while none is open
    int m_releaseAt = -1;    // frame of the pending release
    int m_nextTapAt = -1;
    bool m_tapped = false;
    bool m_answered = false;   // a tap closed the window
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
