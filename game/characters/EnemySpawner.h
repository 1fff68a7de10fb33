#pragma once
// The wave spawner of an arena. After a first delay it runs its waves in order: each spawns its enemies one
// after another (m_spawnDelay apart) at their spawn points as children of the level, optionally waits until they
// are all gone, and is followed by a pause (the last one by m_lastWaveEndTime); then the spawner has ended. The
// level takes the first spawner below it as its own.
//
// Content is checked when it loads: every spawn data names an enemy template carrying what an enemy needs and
// has at least one spawn point, the added stats leave the enemy with health, and no delay is negative. A spawn
// point off the navmesh is reported when its enemy would come and left out.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/characters/EnemyWave.h"
#include "game/shared/IEnemySpawner.h"

#include <vector>

namespace engine {
struct DecodeContext;
class GameObject;
}  // namespace engine

namespace game {

class EnemySpawner final : public engine::Component, public IEnemySpawner {
public:
    static void Describe(engine::Fields<EnemySpawner>& f);
    float m_firstWaveDelay = 0;        // seconds of game time
    float m_timeBetweensWaves = 5;     // seconds of game time
    float m_lastWaveEndTime = 2.5f;    // seconds of game time after the last wave
    float m_spawnDelay = 1;            // seconds of game time after each spawn
    std::vector<EnemyWave> m_waves;
    bool m_skipAllEnemiesDeadCheck = true;   // false: a wave ends only once its enemies are all gone

    static engine::Event<int>& OnWaveStart();
    static engine::Event<int>& OnWaveEnd();

    void Link(engine::DecodeContext& context);

    int WaveIndex() const { return m_waveIndex; }
    int WaveCount() const { return static_cast<int>(m_waves.size()); }
    bool WaveCleared() const { return m_waveCleared; }
    bool HasEnded() const override { return m_hasEnded; }
    float IntermissionTime() const { return m_intermissionTime; }
    bool IsIntermission() const { return m_isIntermission; }
    bool WaitingForFirstWave() const { return m_waitfor1stWave; }
    float Progress() const override;

    void Start() override;
    void Update() override;

private:
    engine::Routine RunWaves();
    engine::WaitAwaiter WaitScheduled(float seconds);
    void Spawn(const EnemySpawnData& data, const engine::Transform& point, engine::Transform* parent);
    bool AllSpawnedGone() const;

    bool m_waitfor1stWave = true;
    int m_waveIndex = 0;
    bool m_waveCleared = false;
    bool m_hasEnded = false;
    float m_intermissionTime = 0;
    bool m_isIntermission = false;
    std::vector<engine::Ref<engine::GameObject>> m_spawned;
    double m_schedule = 0;   // game time the routine's next wait runs to
};

}  // namespace game
