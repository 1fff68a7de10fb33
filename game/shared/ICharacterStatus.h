#pragma once
// A character's health and its life events as the level and the game manager use them, and the class-wide
// events raised for every character. The character status component implements it.

#include "engine/math/Math.h"
#include "engine/time/Event.h"

namespace game {

class ICharacterStatus {
public:
    virtual ~ICharacterStatus() = default;

    virtual int GetHealth() const = 0;   // 0 means dead
    virtual engine::Event<engine::Vector3>& DeathEvent() = 0;   // once, when health reaches 0 (attacker position)
    virtual engine::Event<>& RevivedEvent() = 0;

    // Every accepted hit on any character: (character, damage, isDead).
    static engine::Event<ICharacterStatus&, int, bool>& OnCharDamageTaken();
    // Every enemy death anywhere.
    static engine::Event<>& OnEnemyDeath();
};

}  // namespace game
