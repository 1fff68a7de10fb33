/*
 * Each physics step compares the player's distance with a range and, when the outcome differs from
 * m_isDisabled, switches body mode and layer together. Awake finds the body, the loot and the
 * parking layer; Start then reads the object's own layer, which Refresh and ResetParking later put
 * back.
 */
#include "game/economy/RigidbodyDisabler.h"

#include "engine/content/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/economy/Loot.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game {

void RigidbodyDisabler::Describe(engine::Fields<RigidbodyDisabler>&) {}

void RigidbodyDisabler::Awake() {
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_loot = GetComponent<Loot>();
    const int noCollision = engine::Layers::NameToLayer("Ignore Raycast");
    // A negative index is no usable layer, so the object's present layer stands in and parking
    // then changes the body mode alone.
    m_layerNoCollision = noCollision >= 0 ? noCollision : GetGameObject().Layer();
}

void RigidbodyDisabler::Start() {
    m_layerDefault = GetGameObject().Layer();
    if (!m_rigidbody) GetWorld().Destroy(*this);
}

void RigidbodyDisabler::ResetParking() {
    // Only a parked object has left its own layer. A pooled object gets its new life before its first frame,
    // before Start has learnt that layer.
    if (!m_isDisabled) return;
    m_isDisabled = false;
    GetGameObject().SetLayer(m_layerDefault);
}

void RigidbodyDisabler::Refresh() {
    engine::Rigidbody* body = m_rigidbody.Get();
    if (!body) return;
    if (const Loot* loot = m_loot.Get(); loot && loot->State() != LootState::Idle) return;
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    if (!player) return;
    const GameManagerData* data = GameManager::Data();
    const float range = data ? data->m_rigidbodyDisableRange : 20.f;
    const engine::Vector3 delta = player->GetTransform().Position() - GetTransform().Position();
    // Height is left out and squares save a root: with range 20, an offset of 12 in x and 16 in z
    // gives 400, which is not below 400, so it parks.
    const bool disabled = !(delta.x * delta.x + delta.z * delta.z < range * range);
    if (disabled == m_isDisabled) return;
    m_isDisabled = disabled;
    body->SetKinematic(disabled);
    GetGameObject().SetLayer(disabled ? m_layerNoCollision : m_layerDefault);
}

}  // namespace game
