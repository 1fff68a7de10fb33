#include "app/tallowmere/AutoplayInput.h"

#include "app/tallowmere/AutoplayGoals.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/characters/BuffTrigger.h"
#include "game/characters/PlayerInput.h"
#include "game/characters/CharacterStatus.h"
#include "game/economy/BuildingTrigger.h"
#include "game/economy/ConstructionTrigger.h"
#include "game/economy/Loot.h"
#include "game/economy/LootMiner.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SwitchLevelTrigger.h"
#include "engine/ui/Button.h"
#include "ui/game/NpcWindowTrigger.h"
#include "ui/game/UINpcPlayerUpgrade.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace game {

namespace {

constexpr float kReplanInterval = 0.5f;   // seconds between goal choices
constexpr float kProgressWindow = 1.5f;   // seconds over which some headway is expected
constexpr float kSidestepTime = 0.6f;
constexpr float kGiveUpTime = 8.f;        // seconds at one resource or loot before it is left alone
constexpr float kIgnoreTime = 20.f;
constexpr float kPayOnTheWayDistance = 6.f;   // metres from a construction it carries something for
constexpr int kMinerStockWorthAWalk = 5;      // a walk-in miner holding this much is emptied
constexpr float kTakePickup = 0.75f;          // chance that it walks to a buff pick-up it sees
constexpr float kPickupIgnoreTime = 120.f;    // a pick-up it passes over is not looked at again
constexpr float kUpgradeTapInterval = 0.5f;   // seconds between its taps in the upgrade window

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector2(a.x - b.x, a.z - b.z));
}

engine::NavMesh* CurrentNavMesh() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    engine::NavigationSystem* navigation = engine ? engine->GetSystem<engine::NavigationSystem>() : nullptr;
    return navigation ? navigation->Current() : nullptr;
}

// The middle of an object's first collider (the trigger volume of a construction or exit), else its position.
engine::Vector3 VolumeCentre(const engine::Component& component) {
    if (const auto* collider = component.GetGameObject().GetComponent<engine::Collider>()) {
        return component.GetTransform().TransformPoint(collider->Center());
    }
    return component.GetTransform().Position();
}

bool IsReachable(engine::NavMesh* mesh, const engine::Vector3& from, const engine::Vector3& to, engine::NavPath& path) {
    if (!mesh) return true;   // without a navmesh every goal is worth a straight try
    if (mesh->CalculatePath(from, to, path) == engine::NavPathStatus::Complete) return true;
    return !path.corners.empty() && FlatDistance(path.corners.back(), to) < 1.5f;
}

bool AnyUpgradeAffordable() {
    int cost = 0;
    ILootHolder* holder = nullptr;
    for (int stat = 0; stat < kStatTypeCount; ++stat) {
        if (UINpcPlayerUpgrade::CanUpgrade(static_cast<StatType>(stat), cost, holder)) return true;
    }
    return false;
}

bool IsUpgradeWindowOpen(const UIWindow* window) { return window && window->GetGameObject().ActiveSelf(); }

}  // namespace

bool AutoplayInput::IsIgnored(const engine::Component& object) const {
    const double now = engine::Time::Current().GameTime();
    for (const Ignored& entry : m_ignored) {
        if (entry.object.Get() == &object && entry.until > now) return true;
    }
    return false;
}

const std::vector<BuffTrigger*>& AutoplayInput::BuffPickups() {
    std::vector<BuffTrigger*>& pickups = m_pickupScratch;
    pickups.clear();
    engine::Transform* scene = GameManager::CurrentSceneTransform();
    if (!scene) return pickups;
    scene->GetGameObject().GetComponentsInChildren(pickups);
    std::erase_if(m_pickupsDecided, [](const engine::Ref<engine::Component>& ref) { return !ref; });
    for (BuffTrigger* pickup : pickups) {
        const bool decided = std::any_of(m_pickupsDecided.begin(), m_pickupsDecided.end(),
                                         [&](const engine::Ref<engine::Component>& ref) { return ref.Get() == pickup; });
        if (!decided) {
            m_pickupsDecided.emplace_back(pickup);
            if (m_random.Value() >= kTakePickup) {
                m_ignored.push_back({pickup, engine::Time::Current().GameTime() + kPickupIgnoreTime});
            }
        }
    }
    return pickups;
}

NpcWindowTrigger* AutoplayInput::UpgradeZone() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return nullptr;
    m_zoneScratch.clear();
    level->GetGameObject().GetComponentsInChildren(m_zoneScratch);
    for (NpcWindowTrigger* zone : m_zoneScratch) {
        if (zone->WindowType() == NpcWindowType::PlayerUpgrade) return zone;
    }
    return nullptr;
}

bool AutoplayInput::AnswerUpgradeWindow(float dt) {
    NpcWindowTrigger* zone = UpgradeZone();
    auto* window = zone ? dynamic_cast<UINpcPlayerUpgrade*>(zone->Window()) : nullptr;
    if (!IsUpgradeWindowOpen(window) || window->IsClosing()) return false;
    m_upgradeTapTimer -= dt;
    if (window->IsPlayingAnimation() || m_upgradeTapTimer > 0.f) return true;
    m_upgradeTapTimer = kUpgradeTapInterval;
    for (UINpcPlayerUpgradeStat& row : window->m_stats) {
        engine::Button* buy = row.buttonUpgrade.Get();
        if (buy && buy->IsInteractable()) {
            engine::Log::Info("Autoplay: buying an upgrade of {}", UpgradeStatName(row.statType));
            buy->Press();
            return true;
        }
    }
    if (engine::Button* close = window->m_buttonClose.Get()) close->Press();
    return true;
}

bool AutoplayInput::ChooseGoal(const engine::Vector3& from) {
    m_goal.reset();
    m_goalObject = nullptr;
    m_goalKind = "";
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->Player()) return false;
    engine::NavMesh* mesh = CurrentNavMesh();
    const ILootHolder* holder = level->PlayerLootHolder();

    // Work that lies at an exit is left alone: walking there would leave the level before the work is done.
    std::vector<SwitchLevelTrigger*>& exits = m_exitScratch;
    exits.clear();
    level->GetGameObject().GetComponentsInChildren(exits);
    const auto nearExit = [&](const engine::Vector3& point) {
        for (const SwitchLevelTrigger* exit : exits) {
            if (FlatDistance(point, VolumeCentre(*exit)) < 4.f) return true;
        }
        return false;
    };
    const auto consider = [&](const engine::Vector3& point, const char* kind, float arrive, float& best,
                              const engine::Component* object = nullptr) {
        const float distance = FlatDistance(from, point);
        if (distance >= best || (object && (IsIgnored(*object) || nearExit(point)))) return;
        if (!IsReachable(mesh, from, point, m_path)) return;
        best = distance;
        m_goalObject = const_cast<engine::Component*>(object);
        m_goal = point;
        m_goalKind = kind;
        m_arriveDistance = arrive;
    };

    // What the hero can still pick up: no more of a kind than the carrying capacity when that rule is on.
    std::optional<int> capacity;
    if (const GameManagerData* data = GameManager::Data(); data && data->m_lootCapacityEnabled) {
        if (const auto* status = dynamic_cast<const CharacterStatus*>(level->PlayerStatus())) {
            capacity = status->GetStats().lootCapacity;
        }
    }
    const auto canTake = [&](LootType type) {
        return type == LootType::Gold || !capacity || !holder || holder->GetLootCount(type) < *capacity;
    };

    std::vector<ConstructionTrigger*>& constructions = m_constructionScratch;
    constructions.clear();
    level->GetGameObject().GetComponentsInChildren(constructions);
    bool anyUnfinished = false;
    bool resourcesLeft = false;
    for (const auto& ref : level->Resources()) resourcesLeft = resourcesLeft || (ref.Get() && ref->IsActiveAndEnabled());
    std::vector<ConstructionTrigger*>& payable = m_payableScratch;   // carries everything still needed
    std::vector<ConstructionTrigger*>& partly = m_partlyScratch;     // carries some of it
    payable.clear();
    partly.clear();
    for (ConstructionTrigger* construction : constructions) {
        if (construction->IsFinished()) continue;
        anyUnfinished = true;
        ConstructionNeed need;
        for (int kind = 0; kind < static_cast<int>(LootType::Count); ++kind) {
            const auto type = static_cast<LootType>(kind);
            need[kind] = {construction->GetCountLeft(type), holder ? holder->GetLootCount(type) : 0, canTake(type)};
        }
        const CarriedShare share = ShareOf(need);
        if (share.all) payable.push_back(construction);
        if (share.some) partly.push_back(construction);
    }
    float best = std::numeric_limits<float>::max();
    for (const BuffTrigger* pickup : BuffPickups()) consider(pickup->GetTransform().Position(), "buff", 0.3f, best, pickup);
    if (m_goal) return true;
    for (ConstructionTrigger* construction : payable) consider(VolumeCentre(*construction), "construction", 0.3f, best);
    if (m_goal) return true;
    // Once the way through the level is built, a building whose next level it can pay for: it walks into the
    // zone and AutoplayBuildingTaps presses upgrade. (Before, the loot would go into the building, not the way.)
    std::vector<BuildingTrigger*>& buildings = m_buildingScratch;
    buildings.clear();
    if (!anyUnfinished) level->GetGameObject().GetComponentsInChildren(buildings);
    for (BuildingTrigger* building : buildings) {
        const BuildingState* next = building->NextBuildingState();
        if (next && holder && holder->GetLootCount(building->m_costLootType) >= next->cost) {
            consider(VolumeCentre(*building), "building", 0.3f, best, building);
        }
    }
    if (m_goal) return true;
    // Passing close by, it pays in what it carries, as a player would.
    best = kPayOnTheWayDistance;
    for (ConstructionTrigger* construction : partly) consider(VolumeCentre(*construction), "construction", 0.3f, best);
    if (m_goal) return true;
    best = std::numeric_limits<float>::max();

    // A walk-in miner's stock is loot waiting; a converter buys a kind it can carry no more of.
    std::vector<LootMiner*>& miners = m_minerScratch;
    miners.clear();
    level->GetGameObject().GetComponentsInChildren(miners);
    for (const LootMiner* miner : miners) {
        if (!miner->m_autoPickupLoot && miner->Stock() >= kMinerStockWorthAWalk && canTake(miner->m_farmLootType)) {
            consider(VolumeCentre(*miner), "miner", 0.3f, best, miner);
        }
    }
    std::vector<NpcWindowTrigger*>& zones = m_npcZoneScratch;
    zones.clear();
    level->GetGameObject().GetComponentsInChildren(zones);
    for (const NpcWindowTrigger* zone : zones) {
        if (zone->WindowType() != NpcWindowType::LootConverter || !holder) continue;
        const LootConverterParam& rate = zone->m_lootConverterParam;
        if (holder->GetLootCount(rate.m_inputLootType) >= rate.m_inputLootCount && !canTake(rate.m_inputLootType)) {
            consider(VolumeCentre(*zone), "converter", 0.3f, best, zone);
        }
    }
    if (m_goal) return true;

    for (const auto& ref : level->Loots()) {
        const Loot* loot = ref.Get();
        if (loot && loot->IsActiveAndEnabled() && loot->State() == LootState::Idle && canTake(loot->m_lootType)) {
            consider(loot->GetTransform().Position(), "loot", 0.3f, best, loot);
        }
    }
    if (m_goal) return true;

    // With gold for an upgrade it visits the upgrade NPC: walking into the zone opens the window. Standing in the
    // zone opens nothing, so a visit that opens no window is given up like any other goal.
    if (NpcWindowTrigger* zone = AnyUpgradeAffordable() ? UpgradeZone() : nullptr; zone && !IsUpgradeWindowOpen(zone->Window())) {
        consider(VolumeCentre(*zone), "upgrade", 0.3f, best, zone);
        if (m_goal) return true;
    }

    if (!resourcesLeft) {
        for (ConstructionTrigger* construction : partly) consider(VolumeCentre(*construction), "construction", 0.3f, best);
        if (m_goal) return true;
    }

    best = std::numeric_limits<float>::max();
    for (const auto& ref : level->Resources()) {
        const engine::Component* resource = ref.Get();
        if (resource && resource->IsActiveAndEnabled()) consider(resource->GetTransform().Position(), "resource", 1.2f, best, resource);
    }
    if (m_goal) return true;

    // An arena is never left by its exit: the win screens or the death window take the hero on. Its waves being
    // over is not enough, since the win waits out the last pause and the exit would leave it unwon.
    if (anyUnfinished || GameManager::CurrentLevelType() == LevelType::Dungeon) return false;
    // A building that still wants loot the level no longer has is fed from the level behind, which grows again
    // while it is away; otherwise the way back is never taken.
    const bool buildingWantsMore =
        std::any_of(buildings.begin(), buildings.end(), [](const BuildingTrigger* b) { return b->CanUpgrade(); });
    for (const ExitWay way : {ExitWay::LeadsOn, ExitWay::SideTrip, ExitWay::Back}) {
        if (way == ExitWay::Back && !buildingWantsMore) break;
        best = std::numeric_limits<float>::max();
        for (SwitchLevelTrigger* exit : exits) {
            if (WayOf(exit->m_type, exit->m_levelIndex, GameManager::CurrentLevelType(),
                      GameManager::CurrentLevelIndex()) == way) {
                consider(VolumeCentre(*exit), "exit", 0.f, best);
            }
        }
        if (m_goal) return true;
    }
    return false;
}

engine::Vector2 AutoplayInput::SteerTowards(const engine::Vector3& from, const engine::Vector3& to) {
    engine::Vector3 next = to;
    if (engine::NavMesh* mesh = CurrentNavMesh(); mesh && mesh->CalculatePath(from, to, m_path) != engine::NavPathStatus::Invalid) {
        for (const engine::Vector3& corner : m_path.corners) {
            if (FlatDistance(from, corner) > 0.4f) {
                next = corner;
                break;
            }
        }
    }
    const engine::Vector2 direction(next.x - from.x, next.z - from.z);
    const float length = glm::length(direction);
    return length > 1e-4f ? direction / length : engine::Vector2(0.f, 0.f);
}

// A full-screen ad covers the stick: while one is on screen the hero stands, as under a player who watches it (and
// a buff offer stays open under it). A request still waiting for its display (which may keep failing) covers
// nothing.
bool AutoplayInput::IsWatchingAnAd() {
    const GameManager* manager = GameManager::Instance();
    const IAdMediationManager* ads = manager ? manager->m_adMediationManager.Get() : nullptr;
    return ads && ads->State() == AdMediationState::AdShowing;
}

void AutoplayInput::Update() {
    if (IsWatchingAnAd()) {
        m_steer = {0.f, 0.f};
        return;
    }
    const float dt = engine::Time::Current().DeltaTime();
    if (AnswerUpgradeWindow(engine::Time::Current().UnscaledDeltaTime())) {
        m_steer = {0.f, 0.f};
        return;
    }
    const engine::Vector3 from = GetTransform().Position();
    m_fight.AnswerDeathWindow(engine::Time::Current().UnscaledDeltaTime());
    if (std::optional<engine::Vector2> fight = m_fight.Steer(from, dt)) {
        if (std::strcmp(m_goalKind, "enemy") != 0) engine::Log::Info("Autoplay: heading for enemy");
        m_goalKind = "enemy";
        m_goal.reset();
        m_goalObject = nullptr;
        m_steer = *fight;
        return;
    }
    m_replanTimer -= dt;
    if (m_replanTimer <= 0.f || !m_goal) {
        const char* previous = m_goalKind;
        const engine::Component* before = m_goalObject.Get();
        ChooseGoal(from);
        m_replanTimer = kReplanInterval;
        if (m_goalObject.Get() != before) m_goalTime = 0.f;
        if (m_goalKind != previous) engine::Log::Info("Autoplay: heading for {}", *m_goalKind ? m_goalKind : "nothing");
    }
    if (!m_goal) {
        m_steer = {0.f, 0.f};
        return;
    }
    const float distance = FlatDistance(from, *m_goal);
    if (engine::Component* object = m_goalObject.Get()) {
        m_goalTime += dt;
        if (m_goalTime > kGiveUpTime) {
            m_ignored.push_back({object, engine::Time::Current().GameTime() + kIgnoreTime});
            m_goalTime = 0.f;
            m_replanTimer = 0.f;
        }
    }
    if (m_sidestepTimer > 0.f) {
        m_sidestepTimer -= dt;
        m_steer = m_sidestep;
        return;
    }
    m_progressTimer += dt;
    if (m_progressTimer >= kProgressWindow) {
        const bool stuck = m_lastDistance - distance < 0.3f && distance > m_arriveDistance + 0.5f;
        m_progressTimer = 0.f;
        m_lastDistance = distance;
        if (stuck) {
            const float angle = m_random.Range(0.f, 6.2831853f);
            m_sidestep = {std::cos(angle), std::sin(angle)};
            m_sidestepTimer = kSidestepTime;
            m_steer = m_sidestep;
            return;
        }
    }
    const engine::Vector2 direction = SteerTowards(from, *m_goal);
    // At a resource a gentle push keeps the hero facing it while the axe swings.
    m_steer = distance > m_arriveDistance ? direction : direction * 0.2f;
}

void AutoplayDirector::LateFrame() {
    LevelManager* level = LevelManager::Instance();
    engine::GameObject* player = level ? level->Player() : nullptr;
    if (!player || player->GetComponent<AutoplayInput>()) return;
    auto* input = player->GetComponent<PlayerInput>();
    if (!input) return;
    AutoplayInput& autoplay = player->AddComponent<AutoplayInput>();
    autoplay.SetSeed(m_seed);
    autoplay.SetReviveByAd(m_reviveByAd);
    input->AddExtraInput(autoplay);
    engine::Log::Info("Autoplay: playing for the player of level {}", level->GetGameObject().Name());
}

}  // namespace game
