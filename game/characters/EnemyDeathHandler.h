#pragma once
// What happens when an enemy dies: it may drop the loot its Resource describes (thrown away from the killer),
// the player gains experience, the death is announced, and the enemy vanishes in the same frame.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

namespace engine {
struct DecodeContext;
}

namespace game {

class CharacterStatus;
class IResource;

class EnemyDeathHandler final : public engine::Component {
public:
    static void Describe(engine::Fields<EnemyDeathHandler>& f);
    float m_lootDropChance = 1;   // 0..1 per kill
    int m_expForPlayer = 1;       // >= 0

    static engine::Event<CharacterStatus&>& OnEnemyDeath();

    void Link(engine::DecodeContext& context);

    void Awake() override;
    void Start() override;

private:
    void OnDied(const engine::Vector3& attackerPos);

    engine::Ref<CharacterStatus> m_status;
    engine::Ref<IResource> m_resource;
    engine::Subscription m_death;
};

}  // namespace game
