#pragma once
// Turns pointer drags (mouse or touch, the engine's primary pointer) into swipes: a release (or, with
// m_triggerOnHold, every held frame) far enough from the press along its main axis, and soon enough, raises
// OnSwipeEvent with the direction as a unit vector (right, left, up or down; up is toward the screen's top). The
// press is then moved to the release, so held swipes chain. On a desktop the arrow keys swipe too.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Event.h"

namespace game {

struct SwipeEventData {
    engine::Vector2 direction {0.f};   // right (1, 0), left, up (0, 1) or down
    engine::Vector2 startMousePos {0.f};   // screen pixels, origin top-left
    engine::Vector2 endMousePos {0.f};
};

class SwipeDetector final : public engine::Component {
public:
    static void Describe(engine::Fields<SwipeDetector>& f);
    float m_swipeThreshold = 0.01f;   // fraction of the screen along the swipe's axis
    float m_timeThreshold = 1;        // seconds of real time from press to release; 0 for no limit
    bool m_triggerOnHold = false;     // test while the pointer is held, not only on release
    bool m_useArrowKeys = true;       // the arrow keys swipe in their direction

    engine::Event<const SwipeEventData&> OnSwipeEvent;

    // The swipe from `start` to `end` on a screen of `screen` pixels after `seconds`; zero direction for none.
    engine::Vector2 Classify(const engine::Vector2& start, const engine::Vector2& end, double seconds,
                             const engine::Vector2& screen) const;

    void Update() override;

private:
    void Test(const engine::Vector2& position, double now);

    engine::Vector2 m_downPosition {0.f};
    double m_downTime = 0;
    bool m_down = false;
};

}  // namespace game
