#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Makes the character components nameable in content: CharacterStatus, CharacterMovement, CharacterTransform,
// CharacterAnimator, GroundChecker, CharacterInteractionTrigger, PlayerInput, KeyboardInput, UIJoystick,
// UIHealthBar, DamageText, MoverDamageColorEffect, CameraMovement, CameraScreenShake, BuffTrigger,
// TriggerEventForwarder.
void RegisterCharactersContent(engine::ContentLibrary& content);

}  // namespace game
