#pragma once
// How the unattended player fights: with enemies about it walks at the nearest one and then leans into it, so
// the enemy stays in the reach of the automatic swing and in front of the axe. Low on health it backs away from
// the nearest enemy for a short while when the navmesh leaves it room, then turns to fight again (enemies do not
// heal, so running for good would never end the wave). Dead, it looks at the death window for a moment and
// answers it: the revive ad when ads are watched to the end in this run and the button can be pressed, else home.

#include "engine/math/Math.h"

#include <optional>
#include <vector>

namespace game {

class SwitchLevelTrigger;

class AutoplayFight {
public:
    explicit AutoplayFight(bool reviveByAd) : m_reviveByAd(reviveByAd) {}

    // The steering while there is an enemy to fight; none otherwise (the hero goes about its other work).
    std::optional<engine::Vector2> Steer(const engine::Vector3& from, float dt);
    // While the player is dead: answers the death window once it has been seen for a moment.
    void AnswerDeathWindow(float dt);
    bool IsRetreating() const { return m_retreatLeft > 0.f; }

private:
    std::optional<engine::Vector2> RetreatFrom(const engine::Vector3& from, const engine::Vector3& enemy);

    bool m_reviveByAd;
    float m_retreatLeft = 0.f;      // seconds of the running retreat
    float m_retreatPause = 0.f;     // seconds until the next retreat may start
    float m_deadFor = 0.f;          // seconds the death window has been looked at
    bool m_answered = false;        // the window has been answered since the last death
    std::vector<SwitchLevelTrigger*> m_exits;   // refilled at each look, so looking takes nothing from the heap
};

}  // namespace game
