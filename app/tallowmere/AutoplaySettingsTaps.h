#pragma once
// How the unattended player (--autoplay) visits the settings once per run, with taps through the pointer input as
// a player's finger would: a while into play, with no other window open, it opens the settings from the HUD,
// switches the music off and on again, and closes the window. Each tap waits for the window to settle.

#include "engine/input/InputSource.h"
#include "engine/math/Math.h"

#include <memory>

namespace engine {
class Component;
}

namespace game {

class AutoplaySettingsTaps final : public engine::InputSource {
public:
    static constexpr int kVisitAfter = 20 * 60;   // frames of play after start-up before the visit

    explicit AutoplaySettingsTaps(std::unique_ptr<engine::InputSource> inner) : m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kSettleFrames = 40;   // the window's opening animation has ended by then
    static constexpr int kLookEvery = 10;

    enum class Step { WaitForPlay, Open, MusicOff, MusicOn, Close, Done };
    // What the step taps now; null: wait.
    const engine::Component* StepTarget();
    void Tap(int frame, const engine::Component& control, std::vector<engine::InputEvent>& out);

    std::unique_ptr<engine::InputSource> m_inner;
    Step m_step = Step::WaitForPlay;
    int m_playSince = -1;
    int m_nextTapAt = -1;
    int m_releaseAt = -1;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
