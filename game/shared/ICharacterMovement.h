#pragma once
// A character's movement as the game flow switches it: the hero stands still while the start-up waits for the
// consent dialog. The character movement component implements it.

namespace game {

class ICharacterMovement {
public:
    virtual ~ICharacterMovement() = default;
    // A disabled character gets zero input and zero velocity at every step.
    virtual void SetMovementEnabled(bool enabled) = 0;
    virtual bool IsMovementEnabled() const = 0;
};

}  // namespace game
