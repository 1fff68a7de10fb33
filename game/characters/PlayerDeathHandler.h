#pragma once
// The player's death and revival: dead, the hero stops moving and swinging and the death window opens; revived,
// both come back. The animator (optional) gets "death" and "revive".

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class CharacterInteractionTrigger;
class CharacterMovement;
class CharacterStatus;

class PlayerDeathHandler final : public engine::Component {
public:
    static void Describe(engine::Fields<PlayerDeathHandler>& f);
    engine::Ref<engine::Animator> m_animator;

    void Awake() override;
    void Start() override;

private:
    void OnDied();
    void OnRevived();

    engine::Ref<CharacterStatus> m_status;
    engine::Ref<CharacterMovement> m_movement;
    engine::Ref<engine::Rigidbody> m_body;
    engine::Ref<CharacterInteractionTrigger> m_interactionTrigger;
    engine::Subscription m_death;
    engine::Subscription m_revived;
};

}  // namespace game
