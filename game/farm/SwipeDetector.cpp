/*
 * Follows one press of the pointer at a time and reports swipes to the subscribers of
 * OnSwipeEvent. Update records where and when the press began, Test measures the drag from there,
 * and Classify decides on a direction without touching any state. Arrow keys bypass both and raise
 * the event directly.
 */
#include "game/farm/SwipeDetector.h"

#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

#include <cmath>

namespace game {

namespace {

engine::Vector2 SwipeScreenSize() {
    const engine::RenderSystem* render = engine::RenderSystem::Find();
    const engine::PixelSize size = render ? render->ScreenSize() : engine::PixelSize {};
    // A missing or zero size becomes 1, because Classify divides by both sides.
    return {size.width > 0 ? static_cast<float>(size.width) : 1.f, size.height > 0 ? static_cast<float>(size.height) : 1.f};
}

}  // namespace

void SwipeDetector::Describe(engine::Fields<SwipeDetector>& f) {
    f("m_swipeThreshold", &SwipeDetector::m_swipeThreshold)("m_timeThreshold", &SwipeDetector::m_timeThreshold)(
        "m_triggerOnHold", &SwipeDetector::m_triggerOnHold)("m_useArrowKeys", &SwipeDetector::m_useArrowKeys);
}

engine::Vector2 SwipeDetector::Classify(const engine::Vector2& start, const engine::Vector2& end, double seconds,
                                        const engine::Vector2& screen) const {
    if (m_timeThreshold != 0.f && seconds > m_timeThreshold) return engine::Vector2(0.f);
    const engine::Vector2 delta = end - start;
    const float x = std::abs(delta.x) / screen.x;
    const float y = std::abs(delta.y) / screen.y;
    // Both distances are shares of their own screen side. On a 1000 by 2000 screen, 30 pixels
    // right and 40 down give 0.03 against 0.02, so the swipe is to the right although more pixels
    // went down. An exact tie is no swipe.
    if (x > y && x > m_swipeThreshold) return {delta.x > 0.f ? 1.f : -1.f, 0.f};
    // Screen y grows downward: a drag toward the top is up.
    if (y > x && y > m_swipeThreshold) return {0.f, delta.y < 0.f ? 1.f : -1.f};
    return engine::Vector2(0.f);
}

void SwipeDetector::Test(const engine::Vector2& position, double now) {
    const engine::Vector2 direction = Classify(m_downPosition, position, now - m_downTime, SwipeScreenSize());
    // A drag that is still too short leaves the press where it was, so held frames add up to one
    // longer drag.
    if (direction == engine::Vector2(0.f)) return;
    const SwipeEventData data {direction, m_downPosition, position};
    // The event data already holds the old start, and the press is moved before the handlers run,
    // so they see the detector ready for the next swipe.
    m_downPosition = position;
    m_downTime = now;
    OnSwipeEvent(data);
}

void SwipeDetector::Update() {
    const engine::Input* input = engine::Input::Find();
    if (!input) return;
    const double now = engine::Time::Current().RealtimeSinceStartup();
    const engine::Vector2 position = input->PointerPosition();
    if (input->PointerPressed()) {
        m_down = true;
        m_downPosition = position;
        m_downTime = now;
    } else if (m_down && (input->PointerReleased() || (m_triggerOnHold && input->PointerHeld()))) {
        Test(position, now);
    }
    // Cleared after the test above, which needs m_down still set on the frame of the release.
    if (input->PointerReleased()) m_down = false;
    if (!m_useArrowKeys) return;
    const std::pair<engine::Key, engine::Vector2> keys[] = {{engine::Key::Right, {1.f, 0.f}}, {engine::Key::Left, {-1.f, 0.f}},
                                                            {engine::Key::Up, {0.f, 1.f}}, {engine::Key::Down, {0.f, -1.f}}};
    for (const auto& [key, direction] : keys) {
        // A key has no drag, so start and end are both the current pointer position.
        if (input->KeyDown(key)) OnSwipeEvent(SwipeEventData {direction, position, position});
    }
}

}  // namespace game
