/*
 * Turns the rotation root, or the panel's own object when none is set, a little further on each
 * update.
 */
#include "game/flow/LoadingPanel.h"

#include "engine/content/Fields.h"
#include "engine/time/Time.h"

namespace game {

void LoadingPanel::Describe(engine::Fields<LoadingPanel>& f) {
    f("rotationRoot", &LoadingPanel::rotationRoot)("rotationAngles", &LoadingPanel::rotationAngles);
}

void LoadingPanel::Update() {
    engine::GameObject* root = rotationRoot.Get();
    engine::Transform& t = root ? root->GetTransform() : GetTransform();
    const float dt = engine::Time::Current().DeltaTime();
    // Scaled by the frame's time: 360 degrees per second over 0.02 s adds 7.2 degrees.
    t.SetLocalRotation(t.LocalRotation() * engine::Euler(rotationAngles * dt));
}

}  // namespace game
