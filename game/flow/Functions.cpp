/*
 * Stateless helpers for stat labels, character tags, window closing and throw forces. The window
 * helper goes through the GameManager instance and does nothing without one, while the force
 * helper draws from the shared random generator, so seeding that generator makes its results
 * repeatable.
 */
#include "game/flow/Functions.h"

#include "engine/math/Random.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIContracts.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

std::string Functions::FormatStat(StatType statType, float statValue) {
    const char* format = nullptr;
    float value = statValue;
    switch (statType) {
    case StatType::MovementSpeed: format = "SPEED +{0}"; value = statValue * 100; break;
    case StatType::LootValue: format = "LOOT +{0}"; break;
    case StatType::MaxHealth: format = "HEALTH +{0}"; break;
    case StatType::Strength: format = "STRENGTH +{0}"; break;
    case StatType::LootCapacity: format = "CAPACITY +{0}"; break;
    default: return {};
    }
    // The cast truncates after scaling, so a movement speed of 0.155 becomes 15.5 and prints as
    // 15. fmt checks literals at compile time; a format picked at run time needs the runtime
    // wrapper.
    return fmt::format(fmt::runtime(format), static_cast<int>(value));
}

CharacterType Functions::GetCharacterTypeByTag(engine::Tag tag) {
    static const engine::Tag player = engine::Tag::Of("Player");
    static const engine::Tag minion = engine::Tag::Of("Minion");
    static const engine::Tag enemy = engine::Tag::Of("Enemy");
    static const engine::Tag pet = engine::Tag::Of("Pet");
    if (tag == player) return CharacterType::Player;
    if (tag == minion) return CharacterType::Minion;
    if (tag == enemy) return CharacterType::Enemy;
    if (tag == pet) return CharacterType::Pet;
    return CharacterType::None;
}

void Functions::CloseAllOtherWindows(const engine::Component* ignore) {
    IWindowManager* windows = GameManager::Instance() ? GameManager::Instance()->WindowManager() : nullptr;
    if (!windows) return;
    for (UILayer layer : {UILayer::NpcWindow, UILayer::Default, UILayer::PopupWindow}) {
        windows->CloseAllUIElements(LayerNumber(layer), ignore);
    }
}

engine::Vector3 Functions::GetRandomForce(float forceScale, const engine::Vector3& direction, float randomForceAngle) {
    engine::Random& random = engine::Random::Shared();
    engine::Vector3 v = direction;
    for (int axis = 0; axis < 3; ++axis) v[axis] += random.Range(-randomForceAngle, randomForceAngle);
    // The limit is on the squared length, so vectors shorter than about 0.01 keep their size
    // instead of being divided by almost nothing.
    if (glm::dot(v, v) > 0.0001f) v = glm::normalize(v);
    // Clamping y after normalising shortens downward throws: {0, -1, 0} ends as no force.
    return {v.x * forceScale, std::max(v.y, 0.f) * forceScale, v.z * forceScale};
}

}  // namespace game
