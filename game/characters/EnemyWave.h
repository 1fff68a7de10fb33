#pragma once
// One wave of an arena: which enemies come, from which points, and how much stronger than their template.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Ref.h"
#include "engine/scene/GameObject.h"
#include "game/shared/Stats.h"

#include <vector>

namespace game {

struct EnemySpawnData {
    static void Describe(engine::Fields<EnemySpawnData>& f);
    engine::AssetRef<engine::Template> enemyPrefab;       // an enemy template (EnemyInput and its partners)
    Stats stats {0.f, 0, 0, 0, 0};                        // added to the spawned enemy's own stats
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;   // one enemy at each, with its position and rotation
};

struct EnemyWave {
    static void Describe(engine::Fields<EnemyWave>& f);
    std::vector<EnemySpawnData> enemySpawns;
};

}  // namespace game
