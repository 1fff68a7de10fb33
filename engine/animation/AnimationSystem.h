#pragma once
// Evaluates every enabled Animator once a frame, after LateUpdate (so a frame's parameter changes show in the
// same frame). Animators join in OnEnable and leave in OnDisable.

#include "engine/app/EngineSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;

class AnimationSystem final : public EngineSystem {
public:
    void LateFrame() override;
    void Evaluate(float deltaTime, float unscaledDeltaTime);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t AnimatorCount() const { return m_animators.size(); }

private:
    std::vector<Animator*> m_animators;   // enabled animators; each leaves before it is destroyed
};

}  // namespace engine
