#pragma once
// An enemy's bite: a trigger volume below the enemy. The player touching it takes the enemy's strength from the
// volume's position, with knockback, on entering and at every physics step it stays; the player's own damage
// cooldown turns lasting contact into one hit per cooldown. The enemy's animator swings while the player is in.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class CharacterStatus;

class EnemyAttackTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<EnemyAttackTrigger>& f);
    engine::Ref<engine::Animator> m_animator;   // optional; gets "isAttacking"

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The player's status when `other` is the player's own collider.
    static CharacterStatus* PlayerOf(engine::Collider& other);
    void Hit(CharacterStatus& player);

    engine::Ref<CharacterStatus> m_status;
};

}  // namespace game
