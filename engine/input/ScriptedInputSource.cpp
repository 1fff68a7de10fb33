/*
 * Builds a time line of input events and hands out those of one frame at a time. The builder calls
 * all end in Add, which keeps m_actions sorted by frame, and both Collect and LastFrame depend on
 * that order. Calls may therefore name frames in any order, and each returns the source so that
 * they chain.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

ScriptedInputSource& ScriptedInputSource::Add(int frame, InputEvent event) {
    // upper_bound keeps actions given for the same frame in the order they were added.
    auto at = std::upper_bound(m_actions.begin(), m_actions.end(), frame,
                               [](int f, const Action& a) { return f < a.frame; });
    m_actions.insert(at, Action {frame, event});
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(int frame, Vector2 position) {
    return Add(frame, {InputEvent::Type::PointerDown, position, Key::A});
}

ScriptedInputSource& ScriptedInputSource::Move(int frame, Vector2 position) {
    return Add(frame, {InputEvent::Type::PointerMove, position, Key::A});
}

ScriptedInputSource& ScriptedInputSource::Release(int frame, Vector2 position) {
    return Add(frame, {InputEvent::Type::PointerUp, position, Key::A});
}

ScriptedInputSource& ScriptedInputSource::Tap(int frame, Vector2 position) {
    return Press(frame, position).Release(frame + 1, position);
}

ScriptedInputSource& ScriptedInputSource::Drag(int frame, Vector2 from, Vector2 to, int frames) {
    Press(frame, from);
    // Anything below 1 counts as one step, which avoids a division by zero: Drag(5, a, b, 0)
    // presses on 5, moves to b on 6 and releases on 7.
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i) Move(frame + i, from + (to - from) * (float(i) / float(steps)));
    return Release(frame + steps + 1, to);
}

ScriptedInputSource& ScriptedInputSource::KeyDown(int frame, Key key) {
    return Add(frame, {InputEvent::Type::KeyDown, Vector2(0.f), key});
}

ScriptedInputSource& ScriptedInputSource::KeyUp(int frame, Key key) {
    return Add(frame, {InputEvent::Type::KeyUp, Vector2(0.f), key});
}

ScriptedInputSource& ScriptedInputSource::KeyPress(int frame, Key key) {
    return KeyDown(frame, key).KeyUp(frame + 1, key);
}

ScriptedInputSource& ScriptedInputSource::FocusLost(int frame) {
    return Add(frame, {InputEvent::Type::FocusLost, Vector2(0.f), Key::A});
}

int ScriptedInputSource::LastFrame() const { return m_actions.empty() ? -1 : m_actions.back().frame; }

// Appends to out without clearing it and leaves the actions in place, so asking for the same frame
// again gives the same events. Actions on a frame that is not asked for are skipped, not delivered
// later.
void ScriptedInputSource::Collect(int frame, std::vector<InputEvent>& out) {
    auto first = std::lower_bound(m_actions.begin(), m_actions.end(), frame,
                                  [](const Action& a, int f) { return a.frame < f; });
    for (auto it = first; it != m_actions.end() && it->frame == frame; ++it) out.push_back(it->event);
}

}  // namespace engine
