/*
 * Runs one level from the waking of its copy to its destruction. On waking it takes the shared
 * instance slot, finds the player, spawn points and enemy spawner, and subscribes to deaths,
 * revives and level switches. Each frame it then sweeps the registries, pays out pending gold and
 * tests whether an arena is won. Outcomes move one state value between Playing, Dead and Won, and
 * listeners hear of them through four static events that outlive the single level. Winning an
 * arena also writes the next arena into the save data.
 */
#include "game/flow/LevelManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/scene/ProcessState.h"
#include "game/flow/GameManager.h"

namespace game {
namespace {

// The reset is registered while the static is initialised, so once, on first use. It empties the
// slot so that no pointer to a level survives a reset of the process state.
LevelManager*& InstanceSlot() {
    static LevelManager* instance = [] {
        engine::ProcessState::AddReset([] { InstanceSlot() = nullptr; });
        return nullptr;
    }();
    return instance;
}

// The four events live here for all levels, and which must be 0 to 3. A process reset clears their
// subscribers but keeps the event objects, so references handed out earlier stay valid.
engine::Event<LevelType, int>& LevelEvent(int which) {
    static engine::Event<LevelType, int> events[4];
    static const bool registered = [] {
        engine::ProcessState::AddReset([] {
            for (auto& e : events) e.Clear();
        });
        return true;
    }();
    (void)registered;
    return events[which];
}

// The first active object with the tag under root (root included).
engine::GameObject* FindActiveTagged(engine::GameObject& root, engine::Tag tag) {
    // An inactive object hides its whole subtree, since nothing below it can be active in the
    // hierarchy.
    if (!root.ActiveInHierarchy()) return nullptr;
    if (root.CompareTag(tag)) return &root;
    for (engine::Transform* child : root.GetTransform().Children()) {
        if (engine::GameObject* found = FindActiveTagged(child->GetGameObject(), tag)) return found;
    }
    return nullptr;
}

// Walks from the back so that an erase shifts only entries already checked. The order of the
// survivors is kept.
template <class T> void DropDead(std::vector<engine::Ref<T>>& list) {
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

void LevelManager::Describe(engine::Fields<LevelManager>& f) {
    DescribeBase(f);
    f("m_levelType", &LevelManager::m_levelType)("m_lootTypeToDisplayInHUD", &LevelManager::m_lootTypeToDisplayInHUD)
     ("m_nameInUI", &LevelManager::m_nameInUI)("m_iconInUI", &LevelManager::m_iconInUI)
     ("m_goldOnWin", &LevelManager::m_goldOnWin)("m_killY", &LevelManager::m_killY);
}

LevelManager* LevelManager::Instance() { return InstanceSlot(); }
engine::Event<LevelType, int>& LevelManager::OnLevelCompleted() { return LevelEvent(0); }
engine::Event<LevelType, int>& LevelManager::OnPlayerDeath() { return LevelEvent(1); }
engine::Event<LevelType, int>& LevelManager::OnPlayerRevived() { return LevelEvent(2); }
engine::Event<LevelType, int>& LevelManager::OnLevelEnded() { return LevelEvent(3); }

// ---------------------------------------------------------------------------------------------- hooks

void LevelManager::Awake() {
    // The level that woke last holds the slot, even if an older one still exists.
    InstanceSlot() = this;
    m_state = LevelState::Playing;
    m_resources.reserve(300);
    m_loots.reserve(300);
    m_enemies.reserve(300);

    static const engine::Tag playerTag = engine::Tag::Of("Player");
    // Only a player active at this moment is found. Otherwise the player references stay empty, no
    // death or revive is heard, and the later code has to cope with null.
    if (engine::GameObject* player = FindActiveTagged(GetGameObject(), playerTag)) {
        m_player = player;
        m_playerLootHolder = player->GetComponentInChildren<ILootHolder>();
        if (ICharacterStatus* status = player->GetComponent<ICharacterStatus>()) {
            m_playerStatus = status;
            m_playerDeath = status->DeathEvent().Subscribe([this](engine::Vector3) { OnPlayerDied(); });
            m_playerRevived = status->RevivedEvent().Subscribe([this] { OnPlayerRevivedNow(); });
        }
    }
    std::vector<PlayerSpawnPoint*> spawnPoints;
    GetGameObject().GetComponentsInChildren(spawnPoints);
    for (PlayerSpawnPoint* point : spawnPoints) m_spawnPoints.emplace_back(point);
    m_enemySpawner = GetGameObject().GetComponentInChildren<IEnemySpawner>();

    // The event is static, so it counts enemy deaths wherever they are raised while this manager
    // is subscribed.
    m_enemyDeath = ICharacterStatus::OnEnemyDeath().Subscribe([this] { ++m_enemyKillCount; });
    // The switch event's own arguments are ignored: what is announced is this level's type, with
    // the index current when the switch starts.
    m_switchStart = GameManager::OnSwitchLevelStart().Subscribe([this](LevelType, int) {
        OnLevelEnded()(m_levelType, GameManager::CurrentLevelIndex());
    });
    EventManager::AddListener(this, Event_PlayerExpAdded::ID);
    m_listening = true;
}

void LevelManager::Start() { ApplyLighting(); }

// The subscriptions hold callbacks that capture this, so they are released here before the object
// goes.
void LevelManager::OnDestroy() {
    m_enemyDeath.Reset();
    m_switchStart.Reset();
    m_playerDeath.Reset();
    m_playerRevived.Reset();
    if (m_listening) EventManager::RemoveListener(this, Event_PlayerExpAdded::ID);
    m_listening = false;
    // A newer level may already have taken the slot, and clearing it then would leave that level
    // without an instance.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void LevelManager::Update() {
    // The loot list is not swept, because loot objects take themselves out.
    DropDead(m_resources);
    DropDead(m_enemies);

    // The whole sum is paid in one call and then zeroed. Without a loot holder it stays pending,
    // while a player without a status counts as alive.
    if (m_pendingGoldToAdd > 0) {
        ICharacterStatus* status = m_playerStatus.Get();
        ILootHolder* holder = m_playerLootHolder.Get();
        // While the player is dead the gold waits for the revive.
        if (holder && (!status || status->GetHealth() != 0)) {
            holder->AddLoot(LootType::Gold, m_pendingGoldToAdd, true, std::nullopt, std::nullopt, true, false);
            m_pendingGoldToAdd = 0;
        }
    }

    // At least one kill is required, or an arena without a spawner would be won before any enemy
    // appeared. An absent spawner counts as ended. The walk through the hierarchy comes last, so
    // it runs only when the cheap tests pass.
    if (m_levelType == LevelType::Dungeon && m_state == LevelState::Playing && m_enemyKillCount > 0 &&
        (!m_enemySpawner || m_enemySpawner->HasEnded()) && !HasActiveEnemy()) {
        CompleteLevel();
    }
}

void LevelManager::OnEvent(const BaseEvent& event) {
    const auto* exp = event.As<Event_PlayerExpAdded>();
    const GameManagerData* data = GameManager::Data();
    engine::GameObject* player = m_player.Get();
    if (!exp || !data || !player) return;
    GameManager::SpawnLootCollectedText(LootType::Invalid, exp->expAmount,
                                        player->GetTransform().Position() + data->m_expAddedTextOffset,
                                        data->m_expAddedTextColor, data->m_expAddedTextRandomOffset);
}

// ---------------------------------------------------------------------------------------------- outcome

float LevelManager::Progress() const {
    const IEnemySpawner* spawner = m_enemySpawner.Get();
    return spawner ? spawner->Progress() : 1.f;
}

PlayerSpawnPoint* LevelManager::GetPlayerSpawnPoint(std::string_view id) const {
    // An empty id finds nothing, even if a point has an empty id itself. Among equal ids the first
    // one gathered wins.
    if (id.empty()) return nullptr;
    for (const auto& ref : m_spawnPoints) {
        if (PlayerSpawnPoint* point = ref.Get(); point && point->m_id == id) return point;
    }
    return nullptr;
}

bool LevelManager::HasActiveEnemy() const {
    static const engine::Tag enemyTag = engine::Tag::Of("Enemy");
    // Looks at the live hierarchy, not at the enemy registry, so an enemy that never registered
    // still holds back the win.
    for (engine::Transform* child : GetTransform().Children()) {
        if (FindActiveTagged(child->GetGameObject(), enemyTag)) return true;
    }
    return false;
}

void LevelManager::CompleteLevel() {
    // A second call would advance the dungeon record twice, and a dead player cannot win before a
    // revive.
    if (m_state == LevelState::Dead || m_state == LevelState::Won) return;
    // Set before the event, so a listener that calls CompleteLevel again returns at once.
    m_state = LevelState::Won;
    const LevelType type = GameManager::CurrentLevelType();
    const int index = GameManager::CurrentLevelIndex();
    OnLevelCompleted()(type, index);
    if (GameManager* manager = GameManager::Instance()) {
        if (IFlowAnalytics* analytics = manager->m_analytics.Get()) analytics->LevelComplete(index);
    }

    if (ILootHolder* holder = m_playerLootHolder.Get()) holder->CollectLyingLoot();
    if (type == LevelType::Dungeon) ChooseNextDungeon();
}

// The first n − 1 completions walk the arenas in order; later ones pick any arena but the one just won.
void LevelManager::ChooseNextDungeon() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    SaveData& record = manager->SaveManager().Data();
    const int n = static_cast<int>(manager->m_dungeonLevels.size());
    const int c = record.m_dungeonLevelCount;
    const int d = record.m_dungeonLevelIndex;
    int next = 0;
    // With n = 5 and a fresh record, c = 0 and d = 0 give 1, and c = 3 and d = 3 give 4. From c =
    // 4 on the choice is random. An index at or past the end wraps to 0.
    if (c + 1 < n) {
        next = d + 1 >= n ? 0 : d + 1;
    } else if (n > 1 && d >= 0 && d < n) {
        // With n = 5 and d = 2 the draw is 0 to 3: 0 and 1 stay, 2 becomes 3 and 3 becomes 4.
        next = engine::Random::Shared().Range(0, n - 1);
        if (next >= d) ++next;   // skips d: uniform over the other n − 1 arenas
    } else if (n > 1) {
        // The recorded index names no existing arena, so there is none to skip. With one arena or
        // none, next stays 0.
        next = engine::Random::Shared().Range(0, n);
    }
    record.m_dungeonLevelIndex = next;
    record.m_dungeonLevelCount = c + 1;
}

void LevelManager::OnPlayerDied() {
    // A death after the win changes nothing, and a repeated death is announced once.
    if (m_state == LevelState::Dead || m_state == LevelState::Won) return;
    m_state = LevelState::Dead;
    OnPlayerDeath()(GameManager::CurrentLevelType(), GameManager::CurrentLevelIndex());
}

void LevelManager::OnPlayerRevivedNow() {
    // Back in Playing, an arena cleared while the player was dead is won by the next Update.
    if (m_state != LevelState::Dead) return;
    m_state = LevelState::Playing;
    OnPlayerRevived()(GameManager::CurrentLevelType(), GameManager::CurrentLevelIndex());
}

}  // namespace game
