#pragma once
// The trigger volume around a character that starts its axe swing by itself whenever a resource or an enemy is
// in reach; the player never presses an attack button.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CharacterAnimator;
class CharacterMovement;
class CharacterTransform;

class CharacterInteractionTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterInteractionTrigger>& f);
    engine::Ref<CharacterAnimator> m_charAnimator;
    engine::Ref<CharacterMovement> m_charMovement;
    engine::Ref<CharacterTransform> m_charTransform;

    void OnTriggerEnter(engine::Collider& other) override { Interact(other); }
    void OnTriggerStay(engine::Collider& other) override { Interact(other); }

private:
    void Interact(engine::Collider& other);
};

}  // namespace game
