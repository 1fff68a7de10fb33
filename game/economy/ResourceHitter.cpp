/*
 * Opens a weapon's colliders for part of each swing and turns what they touch into harvests or
 * damage. Awake gathers the colliders and the trail, Start closes the window, and Update
 * recomputes it from the animator's attack time. SetWindowOpen passes changes on to colliders and
 * trail. OnTriggerEnter tests the same m_windowOpen flag, then sorts contacts by tag: resources go
 * to HitResource, enemies take damage directly.
 */
#include "game/economy/ResourceHitter.h"

#include "audio/SoundCue.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTransform.h"
#include "game/economy/Resource.h"
#include "game/flow/GameManager.h"

namespace game {
namespace {

// Runs every frame for each effect object, so SetActive is called just on a change; an unset
// reference is skipped.
void ShowIf(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* target = object.Get(); target && target->ActiveSelf() != show) target->SetActive(show);
}

// Lets the touched collider sit on a child of the object that carries the component.
template <class T> T* OnObjectOrAbove(engine::GameObject& object) {
    if (T* own = object.GetComponent<T>()) return own;
    return object.GetComponentInParent<T>();
}

}  // namespace

void ResourceHitter::Describe(engine::Fields<ResourceHitter>& f) {
    f("m_charAnimator", &ResourceHitter::m_charAnimator)("m_charTransform", &ResourceHitter::m_charTransform)
     ("m_charStatus", &ResourceHitter::m_charStatus)("m_minAttackTimeToHit", &ResourceHitter::m_minAttackTimeToHit)
     ("m_maxAttackTimeToHit", &ResourceHitter::m_maxAttackTimeToHit)
     ("m_enableOnInstaKill", &ResourceHitter::m_enableOnInstaKill)
     ("m_enableOnSpeedBoost", &ResourceHitter::m_enableOnSpeedBoost)("m_enableOnSpin", &ResourceHitter::m_enableOnSpin);
}

void ResourceHitter::Awake() {
    std::vector<engine::Collider*> colliders;
    GetGameObject().GetComponents(colliders);
    for (engine::Collider* collider : colliders) m_colliders.emplace_back(collider);
    engine::TrailRenderer* trail = GetComponent<engine::TrailRenderer>();
    m_trail = trail ? trail : GetGameObject().GetComponentInChildren<engine::TrailRenderer>(true);
}

void ResourceHitter::Start() { SetWindowOpen(false); }

void ResourceHitter::Update() {
    const CharacterAnimator* animator = m_charAnimator.Get();
    // Stays false without an animator or an attack, so a swing that ends early closes the window
    // on the next Update.
    bool open = false;
    if (animator && animator->IsAttacking()) {
        const float t = animator->TimeSinceAttackStarted();
        open = t > m_minAttackTimeToHit && t < m_maxAttackTimeToHit;
    }
    SetWindowOpen(open);

    const CharacterStatus* status = m_charStatus.Get();
    ShowIf(m_enableOnInstaKill, status && status->GetBuff(BuffType::InstantKill).has_value());
    ShowIf(m_enableOnSpeedBoost, status && status->GetBuff(BuffType::MovementSpeed).has_value());
    ShowIf(m_enableOnSpin, status && status->GetBuff(BuffType::Spin).has_value());
}

void ResourceHitter::SetWindowOpen(bool open) {
    // Update calls this every frame; without this test each collider would be set again every
    // time.
    if (open == m_windowOpen) return;
    m_windowOpen = open;
    for (const engine::Ref<engine::Collider>& entry : m_colliders) {
        if (engine::Collider* collider = entry.Get()) collider->SetEnabled(open);
    }
    if (engine::TrailRenderer* trail = m_trail.Get()) trail->m_emitting = open;
}

void ResourceHitter::OnTriggerEnter(engine::Collider& other) {
    static const engine::Tag resourceTag = engine::Tag::Of("Resource");
    static const engine::Tag enemyTag = engine::Tag::Of("Enemy");
    // A contact reported while the window is closed has no effect, whatever state the collider is
    // in.
    if (!m_windowOpen) return;
    CharacterStatus* wielder = m_charStatus.Get();
    const bool instantKill = wielder && wielder->GetBuff(BuffType::InstantKill).has_value();
    const bool isPlayer = wielder && wielder->Type() == CharacterType::Player;
    // This point decides which way loot and chips fly. The character's body is preferred, then the
    // wielder's own transform; the weapon's position is the last resort.
    engine::Vector3 attackerPos = GetTransform().Position();
    if (const CharacterTransform* body = m_charTransform.Get()) {
        attackerPos = body->GetPosition();
    } else if (wielder) {
        attackerPos = wielder->GetTransform().Position();
    }

    engine::GameObject& target = other.GetGameObject();
    if (target.CompareTag(resourceTag)) {
        if (Resource* resource = OnObjectOrAbove<Resource>(target)) HitResource(*resource, instantKill, attackerPos, isPlayer);
    } else if (target.CompareTag(enemyTag)) {
        CharacterStatus* enemy = OnObjectOrAbove<CharacterStatus>(target);
        if (!enemy) return;
        // Under InstantKill an enemy with 35 health takes exactly 35. Without a wielder the damage
        // is 0, yet TakeDamage is still called.
        const int damage = instantKill ? enemy->GetHealth() : (wielder ? wielder->GetStats().strength : 0);
        enemy->TakeDamage(damage, attackerPos, true);
        if (isPlayer) {
            if (const GameManagerData* data = GameManager::Data()) GameManager::Vibrate(data->m_vibrationHit);
            // Static, so one cue is shared by all hitters and is created at the first enemy hit by
            // a player.
            static SoundCue hitEnemy("player_hit_enemy_melee");
            hitEnemy.Play();
        }
    }
}

void ResourceHitter::HitResource(Resource& resource, bool instantKill, const engine::Vector3& attackerPos,
                                 bool isPlayer) {
    // The feedback belongs to the hit, so it plays even when nothing was cut.
    resource.PlayHitFeedback(attackerPos);
    if (isPlayer) {
        if (const GameManagerData* data = GameManager::Data()) GameManager::Vibrate(data->m_vibrationHit);
        resource.PlayCutSound();
    }
    // Read before the cut, which may already hand the resource to the world for removal.
    engine::Transform* parent = resource.GetTransform().Parent();
    if (resource.IsGrounded()) resource.DestroyMeAndSpawnLoot(attackerPos);
    // Does not ask whether the touched resource is grounded, so an instant kill on an upper
    // segment takes the whole group as well.
    if (instantKill && parent) {
        std::vector<Resource*> all;
        parent->GetGameObject().GetComponentsInChildren(all);
        // The list can include the resource cut just above; its m_destroyed flag makes the second
        // call do nothing, so loot and experience are given once.
        for (Resource* other : all) other->DestroyMeAndSpawnLoot(attackerPos);
    }
}

}  // namespace game
