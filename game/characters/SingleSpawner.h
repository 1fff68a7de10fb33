#pragma once
// Keeps one copy of an object around (a crate, a pot): a copy of the template stands under the spawner at the
// template's own offset, and m_respawnTimeSeconds after it is gone (broken, collected) a new one appears.

#include "core/Timer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class SingleSpawner final : public engine::Component {
public:
    static void Describe(engine::Fields<SingleSpawner>& f);
    engine::AssetRef<engine::Template> m_childObjectToRespawn;
    float m_respawnTimeSeconds = 5;   // seconds of game time

    engine::GameObject* Current() const { return m_object.Get(); }

    void Start() override { Respawn(); }
    void Update() override;

private:
    void Respawn();

    engine::Ref<engine::GameObject> m_object;
    Timer m_timerRespawn;
};

}  // namespace game
