#pragma once
// A pooled loot pickup. It lies in the world (Idle) until a holder collects it, then flies to its place on the
// holder's stack (Held) and rides there through its FakeChild, or flies to where it was paid and vanishes
// (Consumed). The farm mini-game may park it (Frozen). It returns to its pool on arrival with the destroy flag,
// when it flies to the HUD, and when it falls below the level's kill height.
//
// Sections: designer values · life · targets · queries · hooks · run-time state.

#include "audio/SoundCue.h"
#include "core/ObjectHandle.h"
#include "core/Timer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/LootState.h"
#include "game/shared/LootType.h"

#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class FakeChild;
class LootHolder;
class RigidbodyDisabler;

class Loot final : public engine::Component {
public:
    static void Describe(engine::Fields<Loot>& f);
    LootType m_lootType = LootType::Wood;
    int m_lootValue = 1;                 // worth of one object when collected; set by Create and by collection
    float m_speed = 5;                   // per second: approach rate while Held
    float m_speedOnConsumed = 5;         // per second: approach rate while Consumed
    float m_collectDelay = 1;            // seconds of game time before an Idle object can be collected
    float m_stackHeight = 0.25f;         // metres: height of the object in the stack layout
    float m_stackDepth = 0.25f;          // metres: depth of the object in the stack layout
    bool m_visibleInLootStack = true;    // collected objects ride on the stack
    bool m_flyToUI = false;              // collected objects vanish and a HUD flyer goes to the counter instead
    std::string m_collectSoundId = "loot_collect_wood";   // when it lands on the player's stack
    std::string m_buildSoundId = "loot_build";            // when an object the player paid in arrives
    engine::AssetRef<engine::Template> m_landEffect;      // optional puff where a thrown object first lands
    float m_landEffectMinSpeed = 1.5f;                    // m/s of impact below which it only settles

    // --- life
    // Prepares a pooled object for a new life at its current pose: registered with the level, Idle, no holder
    // or target, body dynamic with its colliders on, the impulse applied.
    void Create(ObjectHandle handle, const engine::Vector3& force, int lootValue);
    // Unregisters from the level and returns to the pool (or is destroyed when it has no pool).
    void DestroyMe();
    // The sound of this object landing on the player's stack; kinds that fly to the UI play it as they are taken.
    void PlayCollectSound() { m_collectSound.Play(); }
    void SetLootHolder(LootHolder* holder, bool spawnFeedback);
    void Consume(const engine::Vector3& targetPosLocal, engine::GameObject* parent, float delay);
    void SetStateFrozen();
    void SetStateIdle();

    // --- targets. targetPosLocal is in the parent's space, or in world space without a parent.
    void SetTargetPosition(const engine::Vector3& targetPosLocal, engine::GameObject* parent,
                           bool destroyOnTargetPosReached, float delay);
    // Placed on the parent at once (without the half-height lift, which the approach then covers).
    void SetTargetPositionInstant(const engine::Vector3& targetPosLocal, engine::GameObject* parent,
                                  bool destroyOnTargetPosReached);

    // --- queries
    LootState State() const { return m_state; }
    LootType Type() const { return m_lootType; }
    float GetHeight() const { return m_stackHeight; }
    float GetDepth() const { return m_stackDepth; }
    engine::Vector3 Position() const;
    bool IsRigidbodyDisabled() const;
    // Idle and strictly more than m_collectDelay seconds since it was created or released.
    bool CanBeCollectedNow() const;
    LootHolder* Holder() const;
    LootHolder* PrevHolder() const;
    engine::GameObject* TargetParent() const { return m_targetParent.Get(); }
    const engine::Vector3& TargetPosLocal() const { return m_targetPosLocal; }
    bool IsTargetReached() const { return m_targetPosReached; }
    bool DestroysOnTargetReached() const { return m_destroyOnTargetPosReached; }
    bool IsMoveDelayed() const { return m_delayMoveTimer.State() == TimerState::Running; }
    bool IsAlive() const { return m_alive; }
    bool HasLanded() const { return m_landed; }

    // --- hooks
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void SetBodyDynamic(bool dynamic);
    void SetAllCollidersEnabled(bool enabled);
    void OnTargetReached();
    void OnArrivalToDestroy();

    LootState m_state = LootState::Idle;
    engine::Ref<LootHolder> m_holder;
    engine::Ref<LootHolder> m_prevHolder;
    engine::Ref<engine::GameObject> m_targetParent;
    engine::Vector3 m_targetPosLocal {0.f};
    engine::Quaternion m_targetRotationLocal {1.f, 0.f, 0.f, 0.f};
    double m_timeCreated = 0;            // game time
    bool m_destroyOnTargetPosReached = false;
    bool m_targetPosReached = false;
    bool m_spawnFeedback = false;
    bool m_alive = false;                // between Create and DestroyMe
    bool m_landed = false;               // its puff has been shown in this life
    Timer m_delayMoveTimer;              // while it runs the object does not move
    engine::Vector3 m_localScaleDefault {1.f};
    ObjectHandle m_handle;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<RigidbodyDisabler> m_rigidbodyDisabler;
    std::vector<engine::Collider*> m_colliderScratch;   // only during SetAllCollidersEnabled: a pickup allocates nothing
    engine::Ref<FakeChild> m_fakeChild;
    SoundCue m_collectSound;
    SoundCue m_buildSound;
};

}  // namespace game
