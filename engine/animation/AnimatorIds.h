#pragma once
// Names of an animator controller's parameters and states resolved to indices once (Animator::ParameterId,
// Animator::StateId), for code that drives an animator every frame. An id remembers the controller it was
// resolved for and does nothing on another one.

namespace engine {

class AnimatorController;

struct AnimatorParameterId {
    const AnimatorController* controller = nullptr;
    int index = -1;   // -1: the controller has no such parameter
};

struct AnimatorStateId {
    const AnimatorController* controller = nullptr;
    int layer = -1;
    int state = -1;   // within the layer; -1: no such layer or state
};

}  // namespace engine
