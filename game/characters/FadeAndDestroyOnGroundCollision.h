#pragma once
// Falling debris that does not stay: once its ground checker reports ground it fades out over m_duration
// (optionally turned kinematic and without colliders, so nothing trips over it) and is then destroyed. Its
// renderers need a material with alpha blending.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class GroundChecker;

class FadeAndDestroyOnGroundCollision final : public engine::Component {
public:
    static void Describe(engine::Fields<FadeAndDestroyOnGroundCollision>& f);
    float m_duration = 1.5f;   // seconds of game time
    bool m_kinematicOnDeath = true;
    bool m_disableCollidersOnDeath = true;
    engine::Ref<engine::GameObject> m_objToDestroy;   // its own object when unset

    bool IsFading() const { return m_timer.State() == TimerState::Running; }

    void Awake() override;
    void Update() override;

private:
    void BeginFade();
    void SetAlpha(float alpha);

    engine::Ref<GroundChecker> m_groundChecker;
    Timer m_timer;
    std::vector<engine::Ref<engine::MeshRenderer>> m_meshRenderers;
    engine::Ref<engine::Rigidbody> m_rigidBody;
    std::vector<engine::Ref<engine::Collider>> m_colliders;
};

}  // namespace game
