/*
 * Binds the content field names of a wave and its spawn entries to the members that hold them.
 */
#include "game/characters/EnemyWave.h"

#include "engine/content/Fields.h"

namespace game {

void EnemySpawnData::Describe(engine::Fields<EnemySpawnData>& f) {
    f("enemyPrefab", &EnemySpawnData::enemyPrefab)("stats", &EnemySpawnData::stats)
     ("spawnPoints", &EnemySpawnData::spawnPoints);
}

void EnemyWave::Describe(engine::Fields<EnemyWave>& f) { f("enemySpawns", &EnemyWave::enemySpawns); }

}  // namespace game
