/*
 * Fills a miner's stock over time and moves it to the player, directly or through minions. Link
 * checks the content, Awake takes level and stock from the save or falls back to the initial
 * level, and Start spawns the minions. Update runs Produce, which works out m_farmCount afresh
 * from m_additionalFarmCount and the clock m_time, and then pays out if auto pickup is on.
 * PickupLoot takes units back out of both parts, so code that changes the stock must keep these
 * three values in step.
 */
#include "game/economy/LootMiner.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/animation/Animator.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/economy/MinionInput.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "save/manager/UUID.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A tick is 100 ns, so a second has 10,000,000 of them and a minute 600,000,000.
constexpr double kTicksPerMinute = 60.0 * 10'000'000.0;
// Float error must not lose a unit the clock has made (m_time is wound back by whole units' time).
constexpr double kProducedEpsilon = 1e-9;

// Looked up anew on each call and null while there is no LevelManager, so callers test the result
// before using it.
ILootHolder* MinerPlayerHolder() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->PlayerLootHolder() : nullptr;
}

// Looks at the first node only, because SpawnMinion asks the spawned object itself for its
// MinionInput. The dynamic_cast also accepts types derived from MinionInput.
bool TemplateHasMinionInput(const engine::Template& minion) {
    if (minion.Nodes().empty()) return false;
    const std::vector<engine::TemplateComponent>& components = minion.Nodes().front().components;
    return std::any_of(components.begin(), components.end(), [](const engine::TemplateComponent& c) {
        return dynamic_cast<const MinionInput*>(c.prototype.get()) != nullptr;
    });
}

}  // namespace

void LootMiner::Describe(engine::Fields<LootMiner>& f) {
    f("m_minionPrefab", &LootMiner::m_minionPrefab)("m_farmLootType", &LootMiner::m_farmLootType)("m_autoPickupLoot", &LootMiner::m_autoPickupLoot)(
        "m_upgradeLevels", &LootMiner::m_upgradeLevels)("m_initialLevelIndex", &LootMiner::m_initialLevelIndex)(
        "m_lootSpawnPoint", &LootMiner::m_lootSpawnPoint)("m_uniqueNameForAnalytics", &LootMiner::m_uniqueNameForAnalytics)(
        "m_buildingName", &LootMiner::m_buildingName)("m_levelText", &LootMiner::m_levelText)(
        "m_levelString", &LootMiner::m_levelString)("m_animator", &LootMiner::m_animator)(
        "m_animSpeedIncrease", &LootMiner::m_animSpeedIncrease)("m_minionSpawnPoint", &LootMiner::m_minionSpawnPoint)(
        "m_minionWalkTargetPoint", &LootMiner::m_minionWalkTargetPoint);
}

void LootMiner::Link(engine::DecodeContext& context) {
    if (m_farmLootType == LootType::Invalid || m_farmLootType == LootType::Count) {
        context.Fail("m_farmLootType must be a loot kind");
    }
    if (m_upgradeLevels.empty()) context.Fail("a loot miner needs at least one level in m_upgradeLevels");
    {
        engine::DecodeContext::Scope levels(context, "m_upgradeLevels");
        for (size_t i = 0; i < m_upgradeLevels.size(); ++i) {
            engine::DecodeContext::Scope level(context, i);
            const LootMinerLevel& l = m_upgradeLevels[i];
            // Zero passes these checks: with a capacity or rate of zero, Produce adds nothing.
            if (l.m_capacity < 0) context.Fail("m_capacity must not be below zero");
            if (l.m_countPerMinute < 0) context.Fail("m_countPerMinute must not be below zero");
            if (l.m_upgradeCost < 0) context.Fail("m_upgradeCost must not be below zero");
        }
    }
    // One level with minions is enough to need the template, even if the initial level has none,
    // since upgrades can reach it.
    const bool camp = std::any_of(m_upgradeLevels.begin(), m_upgradeLevels.end(),
                                  [](const LootMinerLevel& level) { return level.m_minionCount > 0; });
    if (camp) {
        engine::DecodeContext::Scope prefab(context, "m_minionPrefab");
        if (!m_minionPrefab) {
            context.Fail("a minion template for a camp (a level has m_minionCount above zero)");
        } else if (!TemplateHasMinionInput(*m_minionPrefab)) {
            context.Fail("minion template " + std::string(m_minionPrefab.Name()) + " with a MinionInput on its root");
        }
    }
    // Awake copies this index unchanged and CurrentLevel uses it without a bounds check, so a bad
    // value has to be reported here. A saved index is clamped in Restore instead.
    if (m_initialLevelIndex < 0 || m_initialLevelIndex >= static_cast<int>(m_upgradeLevels.size())) {
        context.Fail("m_initialLevelIndex " + std::to_string(m_initialLevelIndex) + " is outside m_upgradeLevels (" +
                     std::to_string(m_upgradeLevels.size()) + " levels)");
    }
}

const LootMinerLevel* LootMiner::NextLevel() const {
    const size_t next = static_cast<size_t>(m_currentLevelIndex) + 1;
    return next < m_upgradeLevels.size() ? &m_upgradeLevels[next] : nullptr;
}

std::string LootMiner::LevelText(int levelIndex) const {
    std::string text = m_levelString;
    const std::string number = std::to_string(levelIndex + 1);
    // Replaces each {0} and resumes the search behind the inserted digits. With "LVL {0}" and
    // index 2 the text becomes "LVL 3".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size())) {
        text.replace(at, 3, number);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------- loading

int LootMiner::OfflineStock(const LootMinerLevel& level, int savedCount, int64_t ticksAway) {
    // A zero or negative time away counts as none, so a clock that was set back does not shrink
    // the saved stock.
    const double minutes = ticksAway > 0 ? static_cast<double>(ticksAway) / kTicksPerMinute : 0.0;
    // Only whole units count. At 10 per minute, 900,000,000 ticks are 1.5 minutes and give 15
    // units; with 5 saved that makes 20, which a capacity of 12 cuts to 12.
    const double stock = std::max(savedCount, 0) + std::trunc(minutes * level.m_countPerMinute);
    // The cap is applied while the value is still a double, so a very long absence cannot overflow
    // the int.
    return static_cast<int>(std::min(stock, static_cast<double>(level.m_capacity)));
}

void LootMiner::Restore(int savedLevelIndex, int savedFarmCount, int64_t ticksAway) {
    m_currentLevelIndex = std::clamp(savedLevelIndex, 0, static_cast<int>(m_upgradeLevels.size()) - 1);
    // The level has to be set first, because its rate and capacity decide the result. All of the
    // stock then goes into m_additionalFarmCount with the clock at zero, so the next Produce
    // builds on it without counting any unit twice.
    m_farmCount = OfflineStock(CurrentLevel(), savedFarmCount, ticksAway);
    m_additionalFarmCount = m_farmCount;
    m_time = 0;
    ApplyLevel();
}

void LootMiner::Awake() {
    static const engine::Tag minerTag = engine::Tag::Of("LootMiner");
    GetGameObject().SetTag(minerTag);
    if (!m_lootSpawnPoint) m_lootSpawnPoint = &GetGameObject();
    if (!m_minionSpawnPoint) m_minionSpawnPoint = &GetGameObject();
    if (!m_minionWalkTargetPoint) m_minionWalkTargetPoint = &GetGameObject();
    m_currentLevelIndex = m_initialLevelIndex;
    // Upgrade does not set this flag again, so it looks at all levels: a miner that gains minions
    // only at a later level is a camp from the start.
    m_isMinionCamp = std::any_of(m_upgradeLevels.begin(), m_upgradeLevels.end(),
                                 [](const LootMinerLevel& level) { return level.m_minionCount > 0; });
    GameManager* manager = GameManager::Instance();
    const UUID* uuid = GetComponent<UUID>();
    // Without a GameManager, a UUID on this object or an entry for that UUID, the miner starts at
    // its initial level with an empty stock.
    const LootMinerSaveData* saved = manager && uuid ? manager->SaveManager().GetLootMiner(uuid->m_UUID) : nullptr;
    if (saved) {
        Restore(saved->upgradeLevel, saved->farmCount, manager->SaveManager().GetTimeSinceLastSave());
    } else {
        ApplyLevel();
    }
}

void LootMiner::ApplyLevel() {
    if (engine::Animator* animator = m_animator.Get()) {
        // Index 0 plays at speed 1, and an increase of 0.25 gives 1.5 at index 2. The lower bound
        // keeps a negative increase from producing a negative speed.
        animator->m_speed = std::max(0.f, m_animSpeedIncrease * static_cast<float>(m_currentLevelIndex) + 1.f);
    }
    if (engine::TextRenderer* text = m_levelText.Get(); text && m_shownLevelIndex != m_currentLevelIndex) {
        text->m_text = LevelText(m_currentLevelIndex);
        m_shownLevelIndex = m_currentLevelIndex;
    }
}

// ---------------------------------------------------------------------------------------------- minions

void LootMiner::Start() { SpawnMinions(CurrentLevel().m_minionCount); }

// A count of zero or less spawns nothing, so an upgrade to a level with fewer minions leaves the
// present ones in place.
void LootMiner::SpawnMinions(int count) {
    for (int i = 0; i < count; ++i) SpawnMinion();
}

MinionInput* LootMiner::SpawnMinion() {
    if (!m_minionPrefab) return nullptr;
    LevelManager* level = LevelManager::Instance();
    // Without a level the minion becomes a sibling of the miner.
    engine::Transform* parent = level ? &level->GetTransform() : GetTransform().Parent();
    const engine::GameObject* point = m_minionSpawnPoint.Get();
    const engine::Vector3 at = point ? point->GetTransform().Position() : GetTransform().Position();
    engine::GameObject& object = engine::Instantiate(*m_minionPrefab, at, engine::Quaternion(1.f, 0.f, 0.f, 0.f), parent);
    MinionInput* minion = object.GetComponent<MinionInput>();
    if (!minion) return nullptr;
    minion->Create(*this);
    m_minions.emplace_back(minion);
    return minion;
}

int LootMiner::TakeMinionLoot(ILootHolder& minionHolder) {
    int n = std::min(minionHolder.GetLootCount(m_farmLootType), CurrentLevel().m_capacity - m_farmCount);
    if (n <= 0) return 0;
    if (m_autoPickupLoot) {
        ILootHolder* player = MinerPlayerHolder();
        // The player is asked first and n drops to what was accepted, so the minion gives up no
        // more than that. Without a player nothing moves.
        n = player ? player->AddLoot(m_farmLootType, n, false, std::nullopt, std::nullopt, false, false) : 0;
        if (n <= 0) return 0;
    } else {
        m_additionalFarmCount += n;   // enters the stock with the next frame's production
    }
    const engine::GameObject* point = m_lootSpawnPoint.Get();
    const engine::Vector3 target = point ? point->GetTransform().Position() : GetTransform().Position();
    LevelManager* level = LevelManager::Instance();
    engine::Transform* root = level ? &level->GetTransform() : nullptr;
    const engine::Vector3 rootPos = root ? root->Position() : engine::Vector3(0.f);
    // The holder flies its objects to the root's position plus this offset: the spawn point itself.
    minionHolder.RemoveLoot(m_farmLootType, n, target - rootPos, root);
    return n;
}

// Acts on minions that stay in the volume, not just on entry, so one that finds the stock full can
// still deliver once there is room.
void LootMiner::OnTriggerStay(engine::Collider& other) {
    static const engine::Tag minionTag = engine::Tag::Of("Minion");
    if (!m_isMinionCamp || !other.GetGameObject().CompareTag(minionTag)) return;
    if (auto* holder = other.GetGameObject().GetComponentInChildren<ILootHolder>()) TakeMinionLoot(*holder);
}

// ---------------------------------------------------------------------------------------------- production

void LootMiner::Produce(float deltaTime) {
    const LootMinerLevel& level = CurrentLevel();
    // Room is what the clock may add on top of the base stock. With no room or no rate the clock
    // does not advance, and the stock is the base alone.
    const int room = level.m_capacity - m_additionalFarmCount;
    if (room <= 0 || level.m_countPerMinute <= 0) {
        m_farmCount = std::min(m_additionalFarmCount, level.m_capacity);
        return;
    }
    m_time += deltaTime;
    const double perSecond = level.m_countPerMinute / 60.0;
    // Worked out from the total time, so fractions carry over between frames: at 30 per minute, 7
    // seconds give 3.5 and so 3 units, and the fourth comes at 8 seconds. Limiting to the room
    // before the cast keeps the value within int range.
    int made = static_cast<int>(std::min(std::trunc(m_time * perSecond + kProducedEpsilon), static_cast<double>(room)));
    if (made >= room) {
        made = room;
        m_time = room / perSecond;   // the clock stands while the miner is full
    }
    m_farmCount = m_additionalFarmCount + made;
}

void LootMiner::Update() {
    // Production comes first, so auto pickup can hand over what this very frame made.
    Produce(engine::Time::Current().DeltaTime());
    if (m_autoPickupLoot && m_farmCount > 0) {
        if (ILootHolder* holder = MinerPlayerHolder()) PickupLoot(*holder);
    }
}

int LootMiner::PickupLoot(ILootHolder& holder) {
    if (m_farmCount <= 0) return 0;
    int taken = 0;
    if (m_autoPickupLoot) {
        taken = holder.AddLoot(m_farmLootType, m_farmCount, false, std::nullopt, std::nullopt, false, false);
    } else {
        engine::GameObject* point = m_lootSpawnPoint.Get();
        const engine::Transform& from = point ? point->GetTransform() : GetTransform();
        taken = holder.AddLoot(m_farmLootType, m_farmCount, true, from.Position(), from.Rotation(), true, false);
    }
    if (taken <= 0) return 0;
    m_farmCount -= taken;
    if (taken < m_additionalFarmCount) {
        m_additionalFarmCount -= taken;
        return taken;
    }
    // Units leave the base stock first and only the rest is charged to the clock. With a base of
    // 3, 6 made by the clock and 5 taken, 2 are charged; at 30 per minute that winds m_time back 4
    // seconds, leaving 4 made.
    const int fromClock = taken - m_additionalFarmCount;
    m_additionalFarmCount = 0;
    // The test also guards the division below against a rate of zero.
    if (const int perMinute = CurrentLevel().m_countPerMinute; perMinute > 0) {
        m_time = std::max(0.0, m_time - fromClock * 60.0 / perMinute);
    }
    return taken;
}

void LootMiner::OnTriggerEnter(engine::Collider& other) {
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    if (m_autoPickupLoot || !other.GetGameObject().CompareTag(playerTag)) return;
    if (auto* holder = other.GetGameObject().GetComponentInChildren<ILootHolder>()) PickupLoot(*holder);
}

void LootMiner::Upgrade(bool free) {
    if (!NextLevel()) return;
    // The holder may take only part of the stock, or there may be no player at all; the upgrade
    // goes ahead either way.
    if (ILootHolder* holder = MinerPlayerHolder()) PickupLoot(*holder);
    const int oldLevel = m_currentLevelIndex++;
    // What is left of the stock stays; the new rate starts a fresh clock.
    m_additionalFarmCount = m_farmCount;
    m_time = 0;
    ApplyLevel();
    SpawnMinions(CurrentLevel().m_minionCount - m_upgradeLevels[oldLevel].m_minionCount);
    // Sent last, when level, stock and minions are already updated, so a listener that reads the
    // miner sees its new state.
    EventManager::ProcessEventNow(Event_LootMinerUpgrade(oldLevel, m_currentLevelIndex, m_uniqueNameForAnalytics, free));
}

}  // namespace game
