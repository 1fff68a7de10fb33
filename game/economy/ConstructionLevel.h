#pragma once
// One level of a levelled construction: the price of its state, and what arriving at the state before it does
// (objects hidden and shown, where the camera looks).

#include "engine/content/FieldsFwd.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/economy/LootRequirement.h"

#include <vector>

namespace game {

struct ConstructionLevel {
    static void Describe(engine::Fields<ConstructionLevel>& f);
    std::vector<LootRequirement> lootRequirements;
    std::vector<engine::Ref<engine::GameObject>> m_disableObjects;
    std::vector<engine::Ref<engine::GameObject>> m_enableObjects;
    engine::Ref<engine::GameObject> m_cameraTargetPoint;   // optional
    float m_cameraSmoothTime = 0.5f;                       // seconds
};

}  // namespace game
