/*
 * Decides once, at start, whether a pet should be waiting at this spot, and creates it from the
 * tuning's template for m_petId if so. The save data is checked before the template, so an unknown
 * id is logged only for a pet that has not been taken.
 */
#include "game/characters/PetSpawnPoint.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"

namespace game {

void PetSpawnPoint::Describe(engine::Fields<PetSpawnPoint>& f) { f("m_petId", &PetSpawnPoint::m_petId); }

void PetSpawnPoint::Start() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // No entry at all counts the same as Locked: the pet is placed.
    if (const PetSaveData* saved = manager->SaveManager().GetPetSaveData(m_petId);
        saved && saved->state != PetSaveState::Locked) {
        return;
    }
    const GameManagerData* tuning = GameManager::Data();
    const engine::Template* source = tuning ? tuning->GetPetPrefab(m_petId) : nullptr;
    if (!source) {
        engine::Log::Error("PetSpawnPoint: no pet template with id {}", m_petId);
        return;
    }
    LevelManager* level = LevelManager::Instance();
    // Placed under the level's transform when there is a level, otherwise without a parent.
    engine::Instantiate(*source, GetTransform().Position(), GetTransform().Rotation(),
                        level ? &level->GetTransform() : nullptr);
}

}  // namespace game
