/*
 * Runs the waves of an arena as one coroutine and checks their data at load. Link walks every wave
 * and spawn entry through CheckSpawnData. Start resets the state and launches RunWaves, which
 * spawns, waits and raises the wave events, while Update only counts down the pause time that
 * others can read. The waits share m_schedule, a running point in game time, and m_spawned holds
 * the current wave's enemies for the check that they are gone.
 */
#include "game/characters/EnemySpawner.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/PathFinding.h"
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>

namespace game {
namespace {

struct WaveEvents {
    engine::Event<int> start;
    engine::Event<int> end;
};

// Both events live in one function-local static, created on first use together with the reset that
// clears their listeners.
WaveEvents& Waves() {
    static WaveEvents events = [] {
        engine::ProcessState::AddReset([] {
            Waves().start.Clear();
            Waves().end.Clear();
        });
        return WaveEvents();
    }();
    return events;
}

// What every enemy template needs on its root: to be steered, to have health, to die and to move.
constexpr std::string_view kEnemyComponents[] = {"EnemyInput", "CharacterStatus", "EnemyDeathHandler",
                                                 "CharacterMovement", "Rigidbody"};

// Less than a frame: a scheduled wait ends in the frame that reaches its point, not in the one after.
constexpr float kScheduleSlack = 1e-3f;

// A spawn point is on the navmesh when a navmesh point lies this close below or beside it.
constexpr float kSpawnPointReach = 2.f;

// Reads the first node without a check, so the template must have one; CheckSpawnData makes sure
// of that through MissingEnemyComponent.
const CharacterStatus* RootStatus(const engine::Template& enemy) {
    for (const engine::TemplateComponent& component : enemy.Nodes().front().components) {
        if (const auto* status = dynamic_cast<const CharacterStatus*>(component.prototype.get())) return status;
    }
    return nullptr;
}

// Returns a phrase for the first thing missing, ready to be put into the error text, or an empty
// string when the template is complete.
std::string MissingEnemyComponent(const engine::Template& enemy) {
    if (enemy.Nodes().empty()) return "a root object";
    const std::vector<engine::TemplateComponent>& components = enemy.Nodes().front().components;
    for (std::string_view name : kEnemyComponents) {
        const bool found = std::any_of(components.begin(), components.end(), [name](const engine::TemplateComponent& c) {
            return c.info && c.info->name == name;
        });
        if (!found) return fmt::format("a {} on its root", name);
    }
    return {};
}

// The order matters: the null test comes before the template is read, and the component test
// before RootStatus. Each Scope adds its name to the path shown in the error, as in
// /m_waves/0/enemySpawns/0/spawnPoints.
void CheckSpawnData(const EnemySpawnData& data, engine::DecodeContext& context) {
    if (!data.enemyPrefab) {
        engine::DecodeContext::Scope scope(context, "enemyPrefab");
        context.Fail("an enemy template");
    }
    if (std::string missing = MissingEnemyComponent(*data.enemyPrefab); !missing.empty()) {
        engine::DecodeContext::Scope scope(context, "enemyPrefab");
        context.Fail(fmt::format("enemy template {} with {}", data.enemyPrefab.Name(), missing));
    }
    if (data.spawnPoints.empty()) {
        engine::DecodeContext::Scope scope(context, "spawnPoints");
        context.Fail("at least one spawn point");
    }
    const CharacterStatus* status = RootStatus(*data.enemyPrefab);
    const Stats own = status ? status->m_stats : Stats();
    engine::DecodeContext::Scope scope(context, "stats");
    // The added stats may be negative, so the sums are checked: a template with maxHealth 2 and an
    // added -5 comes to -3 and is refused.
    if (own.maxHealth + data.stats.maxHealth < 1) context.Fail("stats that leave the enemy at least 1 maxHealth");
    if (own.strength + data.stats.strength < 0) context.Fail("stats that leave the enemy a strength of at least 0");
    if (own.movementSpeed + data.stats.movementSpeed < 0.f) {
        context.Fail("stats that leave the enemy a movementSpeed of at least 0");
    }
}

}  // namespace

void EnemySpawner::Describe(engine::Fields<EnemySpawner>& f) {
    f("m_firstWaveDelay", &EnemySpawner::m_firstWaveDelay)("m_timeBetweensWaves", &EnemySpawner::m_timeBetweensWaves)
     ("m_lastWaveEndTime", &EnemySpawner::m_lastWaveEndTime)("m_spawnDelay", &EnemySpawner::m_spawnDelay)
     ("m_waves", &EnemySpawner::m_waves)("m_skipAllEnemiesDeadCheck", &EnemySpawner::m_skipAllEnemiesDeadCheck);
}

engine::Event<int>& EnemySpawner::OnWaveStart() { return Waves().start; }
engine::Event<int>& EnemySpawner::OnWaveEnd() { return Waves().end; }

void EnemySpawner::Link(engine::DecodeContext& context) {
    const std::pair<const char*, float> delays[] = {{"m_firstWaveDelay", m_firstWaveDelay},
                                                    {"m_timeBetweensWaves", m_timeBetweensWaves},
                                                    {"m_lastWaveEndTime", m_lastWaveEndTime},
                                                    {"m_spawnDelay", m_spawnDelay}};
    for (const auto& [name, value] : delays) {
        // NaN fails this comparison as well and so is reported like a negative delay.
        if (value >= 0.f) continue;
        engine::DecodeContext::Scope scope(context, name);
        context.Fail("a delay of at least 0 seconds");
    }
    engine::DecodeContext::Scope waves(context, "m_waves");
    for (size_t w = 0; w < m_waves.size(); ++w) {
        engine::DecodeContext::Scope wave(context, w);
        if (m_waves[w].enemySpawns.empty()) context.Fail("a wave with at least one enemySpawns entry");
        engine::DecodeContext::Scope spawns(context, "enemySpawns");
        for (size_t s = 0; s < m_waves[w].enemySpawns.size(); ++s) {
            engine::DecodeContext::Scope spawn(context, s);
            CheckSpawnData(m_waves[w].enemySpawns[s], context);
        }
    }
}

float EnemySpawner::Progress() const {
    if (m_hasEnded) return 1.f;
    if (m_waves.empty()) return 0.f;
    const float count = static_cast<float>(m_waves.size());
    // With three waves, the second one running gives 1/3 and cleared gives 2/3. The last wave
    // cleared already gives 1, before its closing pause is over.
    return static_cast<float>(m_waveCleared ? m_waveIndex + 1 : m_waveIndex) / count;
}

void EnemySpawner::Start() {
    m_waveIndex = 0;
    m_waveCleared = false;
    m_hasEnded = false;
    m_intermissionTime = m_firstWaveDelay;
    m_isIntermission = true;
    m_spawned.reserve(64);
    StartRoutine(RunWaves());
}

void EnemySpawner::Update() {
    // This countdown does not end the pause; the routine waits on m_schedule, so changing the
    // value here would not shift the next wave.
    if (m_isIntermission) m_intermissionTime = std::max(0.f, m_intermissionTime - engine::Time::Current().DeltaTime());
}

// Each wait runs to a point on the spawner's own schedule rather than for a span from when the last one ended, so
// the frame a wait happens to end in never adds up over a wave: the k-th spawn comes k spawn delays after the first.
engine::WaitAwaiter EnemySpawner::WaitScheduled(float seconds) {
    m_schedule += seconds;
    // The wait is the distance from now to the scheduled point. If the point is 12 and the last
    // wait ended at 11.01, it is 0.99 seconds less the slack, so the late frame is not carried on.
    // The subtraction is done in double before narrowing to float.
    return engine::Wait(static_cast<float>(m_schedule - engine::Time::Current().GameTime()) - kScheduleSlack);
}

engine::Routine EnemySpawner::RunWaves() {
    m_spawned.clear();
    // Anchors the schedule to now; each later wait adds its span to this point.
    m_schedule = engine::Time::Current().GameTime();
    LevelManager* level = LevelManager::Instance();
    engine::Transform* parent = level ? &level->GetTransform() : nullptr;
    co_await WaitScheduled(m_firstWaveDelay);
    m_waitfor1stWave = false;
    for (size_t i = 0; i < m_waves.size(); ++i) {
        m_waveIndex = static_cast<int>(i);
        m_waveCleared = false;
        m_isIntermission = false;
        // Raised after the index and flags are set, so listeners read the state of the wave that
        // is starting.
        OnWaveStart()(m_waveIndex);
        // These loops hold references into m_waves across the waits, so the waves and their spawn
        // lists must not be resized while the routine runs.
        for (const EnemySpawnData& data : m_waves[i].enemySpawns) {
            for (const engine::Ref<engine::GameObject>& ref : data.spawnPoints) {
                if (const engine::GameObject* point = ref.Get()) Spawn(data, point->GetTransform(), parent);
                // Also waits after a point that spawned nothing and after the last one: six points
                // one second apart spawn at 0 to 5, and the spawning part ends at 6.
                co_await WaitScheduled(m_spawnDelay);
            }
        }
        if (!m_skipAllEnemiesDeadCheck) {
            co_await engine::WaitUntil([this] { return AllSpawnedGone(); });
            // Waiting for the enemies takes unplanned time, so the schedule starts again from now.
            // Otherwise, with spawning over at 6 and the last enemy gone at 20, a 5 second pause
            // would aim at 11 and already be past.
            m_schedule = engine::Time::Current().GameTime();
        }
        m_spawned.clear();
        // Raised before m_waveCleared is set, so a listener asking for Progress still gets the
        // value of the wave in play.
        OnWaveEnd()(m_waveIndex);
        m_waveCleared = true;
        m_isIntermission = true;
        m_intermissionTime = i + 1 == m_waves.size() ? m_lastWaveEndTime : m_timeBetweensWaves;
        co_await WaitScheduled(m_intermissionTime);
    }
    m_hasEnded = true;
}

void EnemySpawner::Spawn(const EnemySpawnData& data, const engine::Transform& point, engine::Transform* parent) {
    engine::Vector3 onMesh = point.Position();
    // The sample only decides whether the point is usable; the enemy is placed at the point's own
    // position.
    if (!PathFinding::SamplePosition(onMesh, kSpawnPointReach)) {
        engine::Log::Error("EnemySpawner '{0}': spawn point '{1}' is off the navmesh; its {2} is left out.",
                           GetGameObject().Name(), point.GetGameObject().Name(), data.enemyPrefab.Name());
        return;
    }
    engine::GameObject& enemy = engine::Instantiate(*data.enemyPrefab, point.Position(), point.Rotation(), parent);
    // Added right after creation, before the enemy starts, so that it begins with the raised
    // health.
    if (CharacterStatus* status = enemy.GetComponent<CharacterStatus>()) status->AddStats(data.stats);
    m_spawned.emplace_back(&enemy);
}

// An enemy counts as gone once its reference no longer yields an object. An empty list passes too,
// so a wave whose points were all left out does not hang.
bool EnemySpawner::AllSpawnedGone() const {
    return std::none_of(m_spawned.begin(), m_spawned.end(), [](const engine::Ref<engine::GameObject>& e) { return e.Get(); });
}

}  // namespace game
