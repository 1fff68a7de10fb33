#pragma once
// Input from a list of timed actions, for headless runs and tests:
//   ScriptedInputSource script;
//   script.Tap(10, {270, 480}).Drag(30, {100, 800}, {400, 800}, 12).KeyPress(60, Key::Escape);
// Frames count from 0, the first PollInput after the source is attached to Input.

#include "engine/input/InputSource.h"

#include <vector>

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    ScriptedInputSource& Press(int frame, Vector2 position);
    ScriptedInputSource& Move(int frame, Vector2 position);
    ScriptedInputSource& Release(int frame, Vector2 position);
    // Press on `frame`, release on frame + 1.
    ScriptedInputSource& Tap(int frame, Vector2 position);
    // Press at `from` on `frame`, move in equal steps over the next `frames` frames to `to`, release there on
    // the frame after the last move.
    ScriptedInputSource& Drag(int frame, Vector2 from, Vector2 to, int frames);
    ScriptedInputSource& KeyDown(int frame, Key key);
    ScriptedInputSource& KeyUp(int frame, Key key);
    // Down on `frame`, up on frame + 1.
    ScriptedInputSource& KeyPress(int frame, Key key);
    ScriptedInputSource& FocusLost(int frame);

    // Last frame with an action, or -1 when empty.
    int LastFrame() const;

    void Collect(int frame, std::vector<InputEvent>& out) override;

private:
    struct Action {
        int frame;
        InputEvent event;
    };
    ScriptedInputSource& Add(int frame, InputEvent event);

    std::vector<Action> m_actions;   // kept sorted by frame, in insertion order within a frame
};

}  // namespace engine
