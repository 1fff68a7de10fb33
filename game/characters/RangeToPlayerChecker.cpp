/*
 * Compares the squared distance to the level's player with the squared range, on start and on each
 * update, and switches the listed objects to match.
 */
#include "game/characters/RangeToPlayerChecker.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/LevelManager.h"

namespace game {

void RangeToPlayerChecker::Describe(engine::Fields<RangeToPlayerChecker>& f) {
    f("m_maxRange", &RangeToPlayerChecker::m_maxRange)
     ("m_objecsEnabledWhenInRange", &RangeToPlayerChecker::m_objecsEnabledWhenInRange);
}

void RangeToPlayerChecker::Check() {
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    // Without a level or a player the result is out of range. The comparison is strict: with a
    // range of 5, a player exactly 5 metres away is outside.
    m_isInRange = player && engine::SqrMagnitude(player->GetTransform().Position() - GetTransform().Position()) <
                                m_maxRange * m_maxRange;
    for (const engine::Ref<engine::GameObject>& ref : m_objecsEnabledWhenInRange) {
        engine::GameObject* object = ref.Get();
        if (object && object->ActiveSelf() != m_isInRange) object->SetActive(m_isInRange);
    }
}

}  // namespace game
