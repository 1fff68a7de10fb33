#pragma once
// The hit volumes of a character's weapon. While the wielder's swing is between m_minAttackTimeToHit and
// m_maxAttackTimeToHit seconds old, every collider on the weapon object is enabled (and the swing trail emits);
// a resource they touch is harvested when it rests on the ground, an enemy takes the wielder's strength (its whole
// health under the InstantKill buff). Effect objects show the wielder's InstantKill, MovementSpeed and Spin buffs.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Collider;
class TrailRenderer;
}  // namespace engine

namespace game {

class CharacterAnimator;
class CharacterStatus;
class CharacterTransform;
class Resource;

class ResourceHitter final : public engine::Component {
public:
    static void Describe(engine::Fields<ResourceHitter>& f);
    engine::Ref<CharacterAnimator> m_charAnimator;
    engine::Ref<CharacterTransform> m_charTransform;
    engine::Ref<CharacterStatus> m_charStatus;
    float m_minAttackTimeToHit = 0.3f;   // seconds into the swing when the hit window opens (exclusive)
    float m_maxAttackTimeToHit = 0.6f;   // seconds into the swing when it closes (exclusive)
    engine::Ref<engine::GameObject> m_enableOnInstaKill;    // optional effects
    engine::Ref<engine::GameObject> m_enableOnSpeedBoost;
    engine::Ref<engine::GameObject> m_enableOnSpin;

    bool IsHitWindowOpen() const { return m_windowOpen; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SetWindowOpen(bool open);
    void HitResource(Resource& resource, bool instantKill, const engine::Vector3& attackerPos, bool isPlayer);

    std::vector<engine::Ref<engine::Collider>> m_colliders;   // every collider on the weapon object
    engine::Ref<engine::TrailRenderer> m_trail;               // the swing trail of the weapon's look, optional
    bool m_windowOpen = true;                                 // so the first frame closes it
};

}  // namespace game
