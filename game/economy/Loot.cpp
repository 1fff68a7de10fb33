/*
 * Runs a loot object's life from pool to pool. Create starts it as Idle; SetLootHolder or Consume
 * changes the state, and a target set through SetTargetPosition gives Update somewhere to move it.
 * The flight happens in world space until OnTargetReached hands the pose to the FakeChild, after
 * which Update only eases the follower's offsets. Every ending that returns the object goes
 * through DestroyMe, which takes it off the level's list and tells its holder. Because objects are
 * reused, Create has to reset whatever an earlier life could have changed.
 */
#include "game/economy/Loot.h"

#include "engine/content/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterStatus.h"
#include "game/economy/EffectPool.h"
#include "game/economy/FakeChild.h"
#include "game/economy/LootHolder.h"
#include "game/economy/RigidbodyDisabler.h"
#include "game/characters/PetMinion.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

// The character that carries a holder: its status, or the nearest one above it.
const CharacterStatus* CarrierOf(const LootHolder* holder) {
    if (!holder) return nullptr;
    if (const CharacterStatus* status = holder->m_charStatus.Get()) return status;
    return holder->GetComponentInParent<CharacterStatus>();
}

bool IsPlayer(const CharacterStatus* status) { return status && status->Type() == CharacterType::Player; }

// Whose stack a parent belongs to: the character above it, or the player whose stack the skin-bound pet carries.
const CharacterStatus* StackCarrierOf(const engine::GameObject& parent) {
    // The pet is asked first and its answer is final: a pet without a player status gives null,
    // even if another character stands above it.
    if (const PetMinion* pet = parent.GetComponentInParent<PetMinion>()) return pet->m_playerStatus.Get();
    return parent.GetComponentInParent<CharacterStatus>();
}

void JoinLevel(Loot& loot) {
    if (LevelManager* level = LevelManager::Instance()) level->Loots().emplace_back(&loot);
}

void LeaveLevel(Loot& loot) {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    std::vector<engine::Ref<Loot>>& loots = level->Loots();
    // The list holds refs, so the entry is found by comparing the objects they point to. An object
    // that is not listed is left alone.
    auto it = std::find_if(loots.begin(), loots.end(), [&](const engine::Ref<Loot>& ref) { return ref.Get() == &loot; });
    if (it != loots.end()) loots.erase(it);
}

}  // namespace

void Loot::Describe(engine::Fields<Loot>& f) {
    f("m_lootType", &Loot::m_lootType)("m_lootValue", &Loot::m_lootValue)("m_speed", &Loot::m_speed)
     ("m_speedOnConsumed", &Loot::m_speedOnConsumed)("m_collectDelay", &Loot::m_collectDelay)
     ("m_stackHeight", &Loot::m_stackHeight)("m_stackDepth", &Loot::m_stackDepth)
     ("m_visibleInLootStack", &Loot::m_visibleInLootStack)("m_flyToUI", &Loot::m_flyToUI)
     ("m_collectSoundId", &Loot::m_collectSoundId)("m_buildSoundId", &Loot::m_buildSoundId)
     ("m_landEffect", &Loot::m_landEffect)("m_landEffectMinSpeed", &Loot::m_landEffectMinSpeed);
}

// ---------------------------------------------------------------------------------------------- life

void Loot::Awake() {
    // Update restores this scale whenever something else has changed it.
    m_localScaleDefault = GetTransform().LocalScale();
    m_boxCollider = GetComponent<engine::BoxCollider>();
    // Room for its colliders (a loot has one or two), taken while the pool fills: each new life reuses it.
    m_colliderScratch.reserve(4);
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_rigidbodyDisabler = GetComponent<RigidbodyDisabler>();
    FakeChild* follower = GetComponent<FakeChild>();
    // A follower is added when the template has none, since riding on a stack depends on it.
    m_fakeChild = follower ? follower : &GetGameObject().AddComponent<FakeChild>();
    m_collectSound.SetId(m_collectSoundId);
    m_buildSound.SetId(m_buildSoundId);
}

void Loot::Create(ObjectHandle handle, const engine::Vector3& force, int lootValue) {
    m_handle = std::move(handle);
    JoinLevel(*this);
    m_state = LootState::Idle;
    m_holder.Reset();
    m_prevHolder.Reset();
    m_targetParent.Reset();
    m_destroyOnTargetPosReached = m_targetPosReached = m_spawnFeedback = m_landed = false;
    m_delayMoveTimer.Stop();
    // Clearing the follower does not move the object, so the pose it was spawned with is still
    // there to be read below.
    if (FakeChild* follower = m_fakeChild.Get()) follower->SetFakeParent(nullptr);
    // A new life: collectable again, whatever the previous one switched off.
    SetAllCollidersEnabled(true);
    SetBodyDynamic(true);
    if (RigidbodyDisabler* disabler = m_rigidbodyDisabler.Get()) disabler->ResetParking();
    m_targetPosLocal = GetTransform().LocalPosition();
    // The spawn rotation doubles as the resting rotation on a stack: no later step changes it, and
    // Update turns the object towards it relative to the target parent.
    m_targetRotationLocal = GetTransform().LocalRotation();
    m_timeCreated = engine::Time::Current().GameTime();
    // The impulse comes after the body was made dynamic, because the previous life may have left
    // it kinematic.
    if (engine::Rigidbody* body = m_rigidbody.Get()) body->AddForce(force, engine::ForceMode::Impulse);
    m_lootValue = lootValue;
    m_alive = true;
}

void Loot::DestroyMe() {
    LeaveLevel(*this);
    // A holder never keeps an object that went back to its pool.
    if (LootHolder* holder = m_holder.Get()) holder->OnLootDestroyed(*this);
    m_holder.Reset();
    if (FakeChild* follower = m_fakeChild.Get()) follower->SetFakeParent(nullptr);
    // Cleared before the object is given back, so that an OnDestroy that follows does not leave
    // the level a second time.
    m_alive = false;
    if (m_handle.IsValid()) {
        m_handle.Free();
    } else {
        GetWorld().Destroy(GetGameObject());
    }
}

// Covers an object destroyed from outside during its life, without DestroyMe.
void Loot::OnDestroy() {
    if (m_alive) LeaveLevel(*this);
}

void Loot::OnCollisionEnter(const engine::Collision& collision) {
    // Only a thrown object's first real touchdown: not a roll against its neighbours, not a held or parked one.
    if (m_landed || !m_alive || m_state != LootState::Idle || !m_landEffect) return;
    // Only the vertical part counts, in either direction. At the default of 1.5, an impact of -2
    // m/s passes, while a fast slide with 0.3 m/s downwards does not. A soft touch leaves m_landed
    // false, so a harder one later can still show the puff.
    if (std::abs(collision.relativeVelocity.y) < m_landEffectMinSpeed) return;
    m_landed = true;
    const engine::Vector3 at =
        collision.contacts.empty() ? Position() : collision.contacts.front().point;
    EffectPool::PlayAt(m_landEffect, at);
}

// Sets the state and the holder but no target: until one of the SetTargetPosition forms is called,
// Update steers towards the last one stored.
void Loot::SetLootHolder(LootHolder* holder, bool spawnFeedback) {
    m_prevHolder = m_holder;
    m_state = LootState::Held;
    m_holder = holder;
    if (engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(false);
    m_spawnFeedback = spawnFeedback;
    SetBodyDynamic(false);
}

void Loot::Consume(const engine::Vector3& targetPosLocal, engine::GameObject* parent, float delay) {
    m_state = LootState::Consumed;
    // The payer moves to m_prevHolder, where OnArrivalToDestroy looks for it. With m_holder empty,
    // the later DestroyMe no longer reports to that holder.
    m_prevHolder = m_holder;
    m_holder.Reset();
    m_lootValue = 1;
    SetTargetPosition(targetPosLocal, parent, true, delay);
}

// Update moves only Held and Consumed objects, so a frozen one stays put, though the kill height
// still applies to it.
void Loot::SetStateFrozen() {
    m_state = LootState::Frozen;
    if (engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(false);
    SetBodyDynamic(false);
}

void Loot::SetStateIdle() {
    m_state = LootState::Idle;
    if (engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(true);
    // The collect delay starts over, so an object that was just released cannot be picked up again
    // at once.
    m_timeCreated = engine::Time::Current().GameTime();
    SetBodyDynamic(true);
}

// ---------------------------------------------------------------------------------------------- targets

void Loot::SetTargetPosition(const engine::Vector3& targetPosLocal, engine::GameObject* parent,
                             bool destroyOnTargetPosReached, float delay) {
    m_destroyOnTargetPosReached = destroyOnTargetPosReached;
    m_targetPosReached = false;
    if (delay > 0) m_delayMoveTimer.Start(delay);
    if (m_rigidbody) {
        SetBodyDynamic(false);
        SetAllCollidersEnabled(false);
    }
    // Lifts the target by half the object's height: at the default 0.25 the object aims 0.125
    // above the given point, along the parent's up axis if there is a parent.
    m_targetPosLocal = targetPosLocal + engine::Vectors::Up * (m_stackHeight / 2);
    // The follower must let go, or its LateUpdate would pull the object back to the old parent
    // after each step of the flight.
    if (FakeChild* follower = m_fakeChild.Get()) follower->SetFakeParent(nullptr);
    m_targetParent = parent;
}

// The order matters, as SetTargetPosition clears both the follower and the reached flag. Setting
// the flag here also means that OnTargetReached is not run for this target: no stack bounce, text
// or collect sound.
void Loot::SetTargetPositionInstant(const engine::Vector3& targetPosLocal, engine::GameObject* parent,
                                    bool destroyOnTargetPosReached) {
    SetTargetPosition(targetPosLocal, parent, destroyOnTargetPosReached, 0);
    if (FakeChild* follower = m_fakeChild.Get()) follower->SetFakeParent(parent, targetPosLocal, m_targetRotationLocal);
    m_targetPosReached = true;
}

// ---------------------------------------------------------------------------------------------- queries

engine::Vector3 Loot::Position() const { return GetTransform().Position(); }

LootHolder* Loot::Holder() const { return m_holder.Get(); }

LootHolder* Loot::PrevHolder() const { return m_prevHolder.Get(); }

bool Loot::IsRigidbodyDisabled() const {
    const RigidbodyDisabler* disabler = m_rigidbodyDisabler.Get();
    return disabler && disabler->IsDisabled();
}

bool Loot::CanBeCollectedNow() const {
    return m_state == LootState::Idle && engine::Time::Current().GameTime() - m_timeCreated > m_collectDelay;
}

// ---------------------------------------------------------------------------------------------- motion

void Loot::Update() {
    m_delayMoveTimer.Update();
    engine::Transform& transform = GetTransform();
    if (transform.LocalScale() != m_localScaleDefault) transform.SetLocalScale(m_localScaleDefault);

    if ((m_state == LootState::Held || m_state == LootState::Consumed) &&
        m_delayMoveTimer.State() != TimerState::Running) {
        const float rate = m_state == LootState::Held ? m_speed : m_speedOnConsumed;
        const float t = rate * engine::Time::Current().DeltaTime();
        // Each frame covers a share of the remaining way: at speed 5 and a 0.02 s frame that is a
        // tenth. The clamp keeps a long frame from overshooting: 0.3 s would give 1.5 and is cut
        // to 1, which lands exactly on the target.
        const float tc = engine::Clamp01(t);
        engine::GameObject* parent = m_targetParent.Get();
        const engine::Vector3 targetPosition =
            parent ? parent->GetTransform().TransformPoint(m_targetPosLocal) : m_targetPosLocal;
        const engine::Quaternion targetRotation =
            parent ? parent->GetTransform().Rotation() * m_targetRotationLocal : m_targetRotationLocal;

        FakeChild* follower = m_fakeChild.Get();
        // Once arrived, only the offsets are eased and the FakeChild writes the pose in
        // LateUpdate, so the object keeps up with a moving carrier. Before that, the transform
        // itself is moved in world space.
        if (m_targetPosReached && follower) {
            follower->m_positionOffset = engine::Lerp(follower->m_positionOffset, m_targetPosLocal, tc);
            follower->m_rotationOffset = glm::slerp(follower->m_rotationOffset, m_targetRotationLocal, tc);
        } else {
            transform.SetPositionAndRotation(engine::Lerp(transform.Position(), targetPosition, tc),
                                             glm::slerp(transform.Rotation(), targetRotation, tc));
        }

        // The limit is on the squared distance, so arrival counts from about 0.71 m: 0.7 gives
        // 0.49 and passes, 0.8 gives 0.64 and does not. The remaining gap is closed by the easing
        // above.
        if (engine::SqrMagnitude(transform.Position() - targetPosition) < 0.5f) {
            if (!m_targetPosReached) OnTargetReached();
            if (m_destroyOnTargetPosReached) {
                OnArrivalToDestroy();
                // The object has gone back to its pool or been destroyed, so nothing below may
                // touch it.
                return;
            }
        }
    }

    const LevelManager* level = LevelManager::Instance();
    if (m_alive && level && transform.Position().y < level->m_killY) DestroyMe();
}

void Loot::OnTargetReached() {
    m_targetPosReached = true;
    engine::GameObject* parent = m_targetParent.Get();
    // This form keeps the current pose, so the change from flight to riding shows no jump.
    if (FakeChild* follower = m_fakeChild.Get()) follower->SetFakeParent(parent);
    // Consumed objects stop here; their feedback belongs to OnArrivalToDestroy.
    if (m_state != LootState::Held) return;
    // The stack gives under each piece that stays on it, rewards included.
    if (LootHolder* holder = m_holder.Get(); holder && !m_destroyOnTargetPosReached) holder->BounceStack();
    if (!m_spawnFeedback) return;
    if (const GameManagerData* data = GameManager::Data()) {
        GameManager::SpawnLootCollectedText(m_lootType, m_lootValue, Position(), data->m_lootCollectedTextColor,
                                            data->m_lootCollectedTextRandomOffset);
    }
    // The text above appears for any carrier, the sound only for the player's stack, including one
    // carried by the pet.
    if (parent && IsPlayer(StackCarrierOf(*parent))) m_collectSound.Play();
}

void Loot::OnArrivalToDestroy() {
    // For a consumed object the previous holder is the one who paid. The current holder is the
    // fallback for an object that had no earlier one. This is read before DestroyMe clears
    // m_holder.
    const LootHolder* owner = m_prevHolder ? m_prevHolder.Get() : m_holder.Get();
    if (IsPlayer(CarrierOf(owner))) {
        if (const GameManagerData* data = GameManager::Data()) GameManager::Vibrate(data->m_vibrationLootConsumed);
        m_buildSound.Play();
    }
    DestroyMe();
}

// ---------------------------------------------------------------------------------------------- body

void Loot::SetBodyDynamic(bool dynamic) {
    // Kinematic is the opposite of dynamic, so equal values mean the body is in the wrong mode; a
    // body already in the right one is not touched.
    if (engine::Rigidbody* body = m_rigidbody.Get(); body && body->IsKinematic() == dynamic) body->SetKinematic(!dynamic);
}

void Loot::SetAllCollidersEnabled(bool enabled) {
    // Drops the pointers of the last call but keeps the room reserved in Awake.
    m_colliderScratch.clear();
    GetGameObject().GetComponents(m_colliderScratch);
    for (engine::Collider* collider : m_colliderScratch) collider->SetEnabled(enabled);
}

}  // namespace game
