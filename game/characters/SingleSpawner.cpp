/*
 * Update watches the reference to the current copy; once that is empty it runs the respawn timer,
 * then has Respawn make the next copy.
 */
#include "game/characters/SingleSpawner.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SingleSpawner::Describe(engine::Fields<SingleSpawner>& f) {
    f("m_childObjectToRespawn", &SingleSpawner::m_childObjectToRespawn)
     ("m_respawnTimeSeconds", &SingleSpawner::m_respawnTimeSeconds);
}

void SingleSpawner::Update() {
    if (m_object.Get()) return;
    // Started only from the disabled state, so the frames that follow do not restart the
    // countdown.
    if (m_timerRespawn.State() == TimerState::Disabled) m_timerRespawn.Start(m_respawnTimeSeconds);
    m_timerRespawn.Update();
    if (!m_timerRespawn.Elapsed()) return;
    m_timerRespawn.Stop();
    Respawn();
}

void SingleSpawner::Respawn() {
    if (!m_childObjectToRespawn) return;
    const engine::TemplateNode& root = m_childObjectToRespawn->Nodes().front();
    const engine::Transform& self = GetTransform();
    // The template root's position and rotation are read as local to the spawner, so turning it
    // turns the offset too.
    m_object = &engine::Instantiate(*m_childObjectToRespawn, self.TransformPoint(root.position),
                                    self.Rotation() * root.rotation, &GetTransform());
}

}  // namespace game
