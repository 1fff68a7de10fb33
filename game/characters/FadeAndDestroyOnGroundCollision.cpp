/*
 * Waits until the ground checker reports ground, then lets one timer drive the alpha of the
 * renderers found in Awake and destroys the target object when it runs out. The timer is also the
 * state: disabled means waiting, and anything else means the fade is under way. The refs gathered
 * in Awake are tested at each use, so parts that are gone by then are skipped.
 */
#include "game/characters/FadeAndDestroyOnGroundCollision.h"

#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/characters/GroundChecker.h"

namespace game {

void FadeAndDestroyOnGroundCollision::Describe(engine::Fields<FadeAndDestroyOnGroundCollision>& f) {
    f("m_duration", &FadeAndDestroyOnGroundCollision::m_duration)
     ("m_kinematicOnDeath", &FadeAndDestroyOnGroundCollision::m_kinematicOnDeath)
     ("m_disableCollidersOnDeath", &FadeAndDestroyOnGroundCollision::m_disableCollidersOnDeath)
     ("m_objToDestroy", &FadeAndDestroyOnGroundCollision::m_objToDestroy);
}

void FadeAndDestroyOnGroundCollision::Awake() {
    if (!m_objToDestroy) m_objToDestroy = &GetGameObject();
    m_groundChecker = GetComponent<GroundChecker>();
    m_rigidBody = GetComponent<engine::Rigidbody>();
    std::vector<engine::MeshRenderer*> renderers;
    GetGameObject().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) m_meshRenderers.emplace_back(renderer);
    std::vector<engine::Collider*> colliders;
    GetGameObject().GetComponentsInChildren(colliders, true);
    for (engine::Collider* collider : colliders) m_colliders.emplace_back(collider);
}

void FadeAndDestroyOnGroundCollision::Update() {
    const GroundChecker* ground = m_groundChecker.Get();
    // Ground matters only while the timer is disabled, so debris that bounces off again keeps
    // fading. Without a ground checker the fade never starts.
    if (m_timer.State() == TimerState::Disabled && ground && ground->IsGrounded()) BeginFade();
    if (m_timer.State() == TimerState::Disabled) return;
    m_timer.Update();
    // A progress of 0.25 gives an alpha of 0.75.
    SetAlpha(1.f - m_timer.Progress());
    if (!m_timer.Elapsed()) return;
    m_timer.Stop();
    if (engine::GameObject* target = m_objToDestroy.Get()) GetWorld().Destroy(*target);
}

void FadeAndDestroyOnGroundCollision::BeginFade() {
    m_timer.Start(m_duration);
    // The flag is written as it stands, so false also turns a kinematic body back to a dynamic
    // one.
    if (engine::Rigidbody* body = m_rigidBody.Get()) body->SetKinematic(m_kinematicOnDeath);
    if (!m_disableCollidersOnDeath) return;
    // Losing the ground contact through this does not stop the fade, since the timer is already
    // running.
    for (const engine::Ref<engine::Collider>& ref : m_colliders) {
        if (engine::Collider* collider = ref.Get()) collider->SetEnabled(false);
    }
}

void FadeAndDestroyOnGroundCollision::SetAlpha(float alpha) {
    for (const engine::Ref<engine::MeshRenderer>& ref : m_meshRenderers) {
        // Alpha is set outright, whatever the material had before, and on the renderer's own copy,
        // so other users of the material keep theirs.
        if (engine::MeshRenderer* renderer = ref.Get()) renderer->MaterialInstance().color.a = alpha;
    }
}

}  // namespace game
