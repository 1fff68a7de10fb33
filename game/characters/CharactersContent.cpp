/*
 * Ties content names to the C++ component classes of the characters, so that objects described as
 * data can carry them. One function does it all: it takes the registry out of the content library
 * it is given and adds a name and class pair per component. It keeps no state of its own; the
 * result lives in that library's registry.
 */
#include "game/characters/CharactersContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/characters/BuffTrigger.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterInteractionTrigger.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTransform.h"
#include "game/characters/DamageText.h"
#include "game/characters/DamageTrigger.h"
#include "game/characters/DestroyOnChildrenDestroyed.h"
#include "game/characters/EnemyAttackTrigger.h"
#include "game/characters/EnemyDeathHandler.h"
#include "game/characters/EnemyInput.h"
#include "game/characters/EnemySpawner.h"
#include "game/characters/EnemyWave.h"
#include "game/characters/FadeAndDestroyOnGroundCollision.h"
#include "game/characters/GroundChecker.h"
#include "game/characters/KeyboardInput.h"
#include "game/characters/MoverDamageColorEffect.h"
#include "game/characters/PetInput.h"
#include "game/characters/PetMinion.h"
#include "game/characters/PetSpawnPoint.h"
#include "game/characters/PetTrigger.h"
#include "game/characters/PlayerDeathHandler.h"
#include "game/characters/PlayerInput.h"
#include "game/characters/PlayerPetSpawner.h"
#include "game/characters/RangeToPlayerChecker.h"
#include "game/characters/SingleSpawner.h"
#include "game/characters/TriggerEventForwarder.h"
#include "game/characters/UIHealthBar.h"
#include "game/characters/UIJoystick.h"

namespace game {

// Call this before instantiating content that uses one of these names, as the test fixture does:
// it registers flow, save and character content first, and only then instantiates its "game"
// template.
void RegisterCharactersContent(engine::ContentLibrary& content) {
    // Held by reference, so the registrations below land in the library's own registry.
    engine::ComponentRegistry& components = content.Components();
    // The string is what content writes under "type", as in {"type": "GameManager"} in the test
    // fixture. It isn't derived from the class, so renaming the class leaves content working,
    // while changing the string breaks content that uses the old name.
    components.Register<CharacterStatus>("CharacterStatus");
    components.Register<CharacterMovement>("CharacterMovement");
    components.Register<CharacterTransform>("CharacterTransform");
    components.Register<CharacterAnimator>("CharacterAnimator");
    components.Register<GroundChecker>("GroundChecker");
    components.Register<CharacterInteractionTrigger>("CharacterInteractionTrigger");
    components.Register<PlayerInput>("PlayerInput");
    components.Register<KeyboardInput>("KeyboardInput");
    components.Register<UIJoystick>("UIJoystick");
    components.Register<UIHealthBar>("UIHealthBar");
    components.Register<DamageText>("DamageText");
    components.Register<MoverDamageColorEffect>("MoverDamageColorEffect");
    components.Register<CameraMovement>("CameraMovement");
    components.Register<CameraScreenShake>("CameraScreenShake");
    components.Register<BuffTrigger>("BuffTrigger");
    components.Register<TriggerEventForwarder>("TriggerEventForwarder");
    components.Register<EnemyInput>("EnemyInput");
    components.Register<EnemyAttackTrigger>("EnemyAttackTrigger");
    components.Register<EnemyDeathHandler>("EnemyDeathHandler");
    components.Register<EnemySpawner>("EnemySpawner");
    components.Register<DamageTrigger>("DamageTrigger");
    components.Register<PlayerDeathHandler>("PlayerDeathHandler");
    components.Register<RangeToPlayerChecker>("RangeToPlayerChecker");
    components.Register<SingleSpawner>("SingleSpawner");
    components.Register<FadeAndDestroyOnGroundCollision>("FadeAndDestroyOnGroundCollision");
    components.Register<DestroyOnChildrenDestroyed>("DestroyOnChildrenDestroyed");
    components.Register<PetInput>("PetInput");
    components.Register<PlayerPetSpawner>("PlayerPetSpawner");
    components.Register<PetMinion>("PetMinion");
    components.Register<PetSpawnPoint>("PetSpawnPoint");
    // No two lines share a name or a class, and none uses the result of another. A further
    // component needs its header included above, because Register takes the class itself as
    // template argument, and a line here with an unused name.
    components.Register<PetTrigger>("PetTrigger");
}

}  // namespace game
