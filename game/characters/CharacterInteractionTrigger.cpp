/*
 * Decides whether a collider inside the trigger makes the character swing its axe, going by the
 * target's tag and, for minions, by loot type. Entering and staying run the same check with no
 * memory of earlier contacts, so a target that stays in reach asks for another swing at each
 * callback.
 */
#include "game/characters/CharacterInteractionTrigger.h"

#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Tags.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterTransform.h"
#include "game/shared/ICharacterInput.h"
#include "game/shared/IMinionLootSource.h"
#include "game/shared/IResource.h"

namespace game {

void CharacterInteractionTrigger::Describe(engine::Fields<CharacterInteractionTrigger>& f) {
    f("m_charAnimator", &CharacterInteractionTrigger::m_charAnimator)
     ("m_charMovement", &CharacterInteractionTrigger::m_charMovement)
     ("m_charTransform", &CharacterInteractionTrigger::m_charTransform);
}

void CharacterInteractionTrigger::Interact(engine::Collider& other) {
    static const engine::Tag resourceTag = engine::Tag::Of("Resource");
    static const engine::Tag enemyTag = engine::Tag::Of("Enemy");
    CharacterAnimator* animator = m_charAnimator.Get();
    if (!animator || !IsActiveAndEnabled()) return;
    const engine::GameObject& target = other.GetGameObject();
    // Enemies are handled before the minion rule below, so a minion swings at an enemy whatever it
    // farms.
    if (target.CompareTag(enemyTag)) {
        animator->SwingAxe();
        return;
    }
    if (!target.CompareTag(resourceTag)) return;
    if (animator->Type() == CharacterType::Minion) {
        // A minion harvests only its loot miner's kind.
        const auto* source = dynamic_cast<const IMinionLootSource*>(animator->Input());
        const IResource* resource = target.GetComponent<IResource>();
        // A minion whose input names no loot type, or a target without an IResource, ends here
        // without a swing.
        if (!source || !resource || resource->GetLootType() != source->FarmLootType()) return;
    }
    animator->SwingAxe();
}

}  // namespace game
