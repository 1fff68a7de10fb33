/*
 * Runs the game's top level from one persistent object: start-up, level switches, damage numbers,
 * saving and per-frame upkeep. Awake claims the instance and loads the save, Start creates the
 * ads, and the ad SDK's event lets Update launch StartupRoutine, which waits for the consent gate
 * before the state becomes Init. SwitchLevel checks a request and hands it to SwitchLevelRoutine,
 * with m_switchingLevel barring a second request until the first is done. Static lookups of the
 * manager and its parts fall back to null or a default while no instance exists.
 */
#include "game/flow/GameManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/TimeScaleManager.h"
#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/AppIdHandler.h"
#include "game/flow/Functions.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelUuids.h"
#include "game/flow/QualitySettings.h"
#include "game/flow/ScenePrefabManager.h"
#include "game/shared/ICharacterMovement.h"
#include "game/shared/IDamageText.h"
#include "game/shared/ILootCollectedText.h"
#include "sdk/SdkServices.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// About 5.6 ms, a third of a frame at 60 frames per second; Update hands it to
// EventManager::Process.
constexpr double kEventBudgetSeconds = 1.0 / 180.0;
constexpr int kStartupCameraFrames = 10;   // frames after Init before the start-up camera goes

// Process-wide state behind the static accessors. The events live here and not in the manager, so
// listeners can subscribe before it exists and stay subscribed after it is destroyed.
struct Statics {
    GameManager* instance = nullptr;
    GameManagerState state = GameManagerState::NotInit;
    engine::Event<LevelType, int> onSwitchLevelStart;
    engine::Event<LevelType, int> onSwitchLevelEnd;
};

// The initialiser runs once, on first use, and registers the reset along with it. The reset must
// not run during that registration, because entering S() again while its static is still being
// built is undefined behaviour. It clears the fields in place, so references handed out earlier
// stay valid.
Statics& S() {
    static Statics statics = [] {
        engine::ProcessState::AddReset([] {
            S().instance = nullptr;
            S().state = GameManagerState::NotInit;
            S().onSwitchLevelStart.Clear();
            S().onSwitchLevelEnd.Clear();
        });
        return Statics();
    }();
    return statics;
}

// Copies the values the save data works with out of the tuning asset. Worlds keep their order, so
// an index into tuning.worlds is also an index into m_mainLevelDataArray.
SaveDataTuning TuningOf(const GameManagerData& data) {
    SaveDataTuning tuning;
    tuning.playerExpEnabled = data.m_playerExpEnabled;
    tuning.playerExpToUnlockNewWorldEnabled = data.m_playerExpToUnlockNewWorldEnabled;
    tuning.playerLevelCount = data.m_playerLevelCount;
    tuning.playerNeededExpPerLevel = data.m_playerNeededExpPerLevel;
    tuning.statsTableRowCount = static_cast<int>(data.m_playerStatsByLevel.size());
    for (const MainLevelData& world : data.m_mainLevelDataArray) {
        tuning.worlds.push_back({world.mainBuildingUUID, world.unlockConditionMinMainBuildingLevel,
                                 world.unlockConditionMinPlayerLevel});
    }
    tuning.royalSkinName = GameConstants::royalSkinName;
    return tuning;
}

}  // namespace

void GameManager::Describe(engine::Fields<GameManager>& f) {
    f("m_data", &GameManager::m_data)("m_loadingScreenFadeAnim", &GameManager::m_loadingScreenFadeAnim)
     ("m_saveDataManager", &GameManager::m_saveDataManager)("m_cameraStartup", &GameManager::m_cameraStartup)
     ("m_adMediationManager", &GameManager::m_adMediationManager)("m_adTimeManager", &GameManager::m_adTimeManager)
     ("m_skinSystem", &GameManager::m_skinSystem)("m_idleGold", &GameManager::m_idleGold)
     ("m_analytics", &GameManager::m_analytics)("m_appIdHandler", &GameManager::m_appIdHandler)
     ("m_objPoolsLoot", &GameManager::m_objPoolsLoot)
     ("m_objPoolTextLootCollected", &GameManager::m_objPoolTextLootCollected)
     ("m_objPoolTextDamage", &GameManager::m_objPoolTextDamage)("m_mainWorldLevels", &GameManager::m_mainWorldLevels)
     ("m_dungeonLevels", &GameManager::m_dungeonLevels)("loadingPanel", &GameManager::loadingPanel);
}

// Reports level lists that don't fit together while the data is being decoded. Each template is
// checked for duplicate UUIDs on its own, so the same UUID in two different levels is not
// reported.
void GameManager::Link(engine::DecodeContext& context) {
    const auto checkUuids = [&context](const char* key, const std::vector<engine::AssetRef<engine::Template>>& levels) {
        engine::DecodeContext::Scope scope(context, key);
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string problem = levels[i] ? DuplicateUuidProblem(*levels[i]) : std::string();
            if (problem.empty()) continue;
            // Nested inside the key's scope, this places the failure at the exact list entry.
            // Entries without a template have no problem text and were skipped above.
            engine::DecodeContext::Scope entry(context, i);
            context.Fail(levels[i].Name() + ": " + problem);
        }
    };
    checkUuids("m_mainWorldLevels", m_mainWorldLevels);
    checkUuids("m_dungeonLevels", m_dungeonLevels);
    // The count can only be compared when both sides exist, so missing tuning data or an empty
    // list passes. With three worlds and two levels the check below fails.
    if (!m_data || m_mainWorldLevels.empty()) return;
    const size_t worlds = m_data->m_mainLevelDataArray.size();
    if (m_mainWorldLevels.size() == worlds) return;
    engine::DecodeContext::Scope scope(context, "m_mainWorldLevels");
    context.Fail(fmt::format("expected one level per world of {}'s m_mainLevelDataArray ({}), found {}",
                             m_data.Name(), worlds, m_mainWorldLevels.size()));
}

// ---------------------------------------------------------------------------------------------- statics

GameManager* GameManager::Instance() { return S().instance; }
GameManagerState GameManager::State() { return S().state; }
void GameManager::SetState(GameManagerState state) { S().state = state; }
engine::Event<LevelType, int>& GameManager::OnSwitchLevelStart() { return S().onSwitchLevelStart; }
engine::Event<LevelType, int>& GameManager::OnSwitchLevelEnd() { return S().onSwitchLevelEnd; }

// Null has two causes here: no manager, or a manager whose m_data is unset.
const GameManagerData* GameManager::Data() { return S().instance ? S().instance->m_data.Get() : nullptr; }

IAdMediationManager* GameManager::Ads() {
    return S().instance ? S().instance->m_adMediationManager.Get() : nullptr;
}

IAdPacing* GameManager::AdPacing() { return S().instance ? S().instance->m_adTimeManager.Get() : nullptr; }

// For callers that would rather read default tuning values than test for null. The defaults are
// static, so returning a reference to them is valid.
const GameManagerData& GameManager::DataOrDefaults() {
    static const GameManagerData defaults;
    const GameManagerData* data = Data();
    return data ? *data : defaults;
}

// The record is part of the manager, so the pointer must not be kept beyond the manager's life.
SaveData* GameManager::SaveRecord() { return S().instance ? &S().instance->m_saveDataManager.Data() : nullptr; }

LevelManager* GameManager::CurrentLevel() {
    engine::GameObject* level = S().instance ? S().instance->CurrentLevelObject() : nullptr;
    return level ? level->GetComponent<LevelManager>() : nullptr;
}

engine::Transform* GameManager::CurrentSceneTransform() {
    engine::GameObject* level = S().instance ? S().instance->CurrentLevelObject() : nullptr;
    return level ? &level->GetTransform() : nullptr;
}

int GameManager::CurrentLevelIndex() {
    const ScenePrefabManager* loader = S().instance ? S().instance->LevelLoader() : nullptr;
    return loader ? loader->CurrentSceneIndex() : -1;
}

// Peaceful is also the answer when no level is loaded; call CurrentLevel() first where the
// difference matters.
LevelType GameManager::CurrentLevelType() {
    const LevelManager* level = CurrentLevel();
    return level ? level->m_levelType : LevelType::Peaceful;
}

// Index(lootType) picks the pool, so m_objPoolsLoot must be ordered to match it. A type out of
// range, an empty slot or a pool that StartupRoutine has not initialised yet gives an empty
// handle, which the caller has to expect.
ObjectHandle GameManager::AcquireNewLoot(LootType lootType, const engine::Vector3& position) {
    GameManager* manager = S().instance;
    const int index = Index(lootType);
    if (!manager || index < 0 || index >= static_cast<int>(manager->m_objPoolsLoot.size())) return {};
    ObjectPool* pool = manager->m_objPoolsLoot[index].Get();
    if (!pool || !pool->Initialized()) return {};
    return pool->AcquireObject(position);
}

void GameManager::Vibrate(int type) {
    GameManager* manager = S().instance;
    if (!manager || !manager->m_saveDataManager.IsVibrationOn()) return;
    if (sdk::SdkServices* services = sdk::SdkServices::Find()) services->Haptics().Play(type);
}

void GameManager::SpawnLootCollectedText(LootType lootType, int count, const engine::Vector3& position,
                                         const engine::Color& color, float randomOffset) {
    GameManager* manager = S().instance;
    ObjectPool* pool = manager ? manager->m_objPoolTextLootCollected.Get() : nullptr;
    if (count == 0 || !pool || !pool->Initialized()) return;
    ObjectHandle handle = pool->AcquireObject(position, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    engine::GameObject* object = handle.obj.Get();
    if (!object) return;
    // Shifts the text along x by up to randomOffset either way, so that several pickups at one
    // spot don't stack exactly.
    object->GetTransform().Translate({engine::Random::Shared().Range(-randomOffset, randomOffset), 0.f, 0.f});
    if (auto* text = object->GetComponent<ILootCollectedText>()) text->Show(handle, lootType, count, color);
}

// Looks the player up on each call, because a level switch replaces the level and its player.
// Without a level, player or movement component the call does nothing.
void GameManager::SetPlayerMovementEnabled(bool enabled) const {
    const LevelManager* level = CurrentLevel();
    engine::GameObject* player = level ? level->Player() : nullptr;
    ICharacterMovement* movement = player ? player->GetComponentInChildren<ICharacterMovement>(true) : nullptr;
    if (movement) movement->SetMovementEnabled(enabled);
}

void GameManager::SetLoadingPanelVisible(bool visible) const {
    if (LoadingPanel* panel = loadingPanel.Get()) panel->GetGameObject().SetActive(visible);
}

// ---------------------------------------------------------------------------------------------- hooks

void GameManager::Awake() {
    // Comes before the duplicate check, so a manager about to be destroyed hides its panel as
    // well.
    if (LoadingPanel* panel = loadingPanel.Get()) panel->GetGameObject().SetActive(false);
    // The first manager wins. A later one marks itself, so that Start and Update do nothing should
    // they still run before the destruction takes effect, and returns before it registers a
    // listener or touches the save.
    if (S().instance && S().instance != this) {
        m_isDuplicate = true;
        GetWorld().Destroy(GetGameObject());
        return;
    }
    S().instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    QualitySettings::SetTargetFrameRate(60);
    EventManager::AddListener(this, AdMediationInitEvent::ID);
    m_listening = true;

    m_scenePrefabManager = GetComponent<ScenePrefabManager>();
    m_consentGate = GetGameObject().GetComponentInChildren<IConsentGate>(true);
    m_windowManager = GetGameObject().GetComponentInChildren<IWindowManager>(true);
    m_uiManager = GetGameObject().GetComponentInChildren<UIManager>(true);
    // Missing parts are logged and not fatal, since later uses test for null. Without a gate,
    // though, StartupRoutine's wait never ends and the state stays InitInProgress.
    if (!m_scenePrefabManager) engine::Log::Error("GameManager: no ScenePrefabManager on its object");
    if (!m_consentGate) engine::Log::Error("GameManager: no consent gate among its children; start-up cannot finish");
    if (!m_data) engine::Log::Error("GameManager: no tuning data (m_data)");

    engine::Platform* platform = engine::Platform::Find();
    if (!platform) engine::Log::Warning("GameManager: no platform services; the save goes to the default data folder");
    const std::filesystem::path folder =
        platform ? platform->Data().Root() : engine::DataFolder::FromEnvironment().Root();
    // Environment, tuning and folder are all set before Load reads the save. Everything below that
    // uses saved settings or skins depends on Load having run.
    m_saveDataManager.SetEnvironment(this);
    if (m_data) m_saveDataManager.SetTuning(TuningOf(*m_data));
    m_saveDataManager.Create(folder);
    m_saveDataManager.Load(m_isNewInstall);
    QualitySettings::SetQualityLevel(m_saveDataManager.Data().m_settings.graphicsQuality, true);
    // The two depend on each other: the skin system is created with the save manager, which is
    // then given the skin system's unlocks. The cast gives null if the skin system doesn't
    // implement ISkinUnlocks.
    if (ISkinSystem* skins = m_skinSystem.Get()) {
        skins->Create(m_saveDataManager, m_saveDataManager, m_adMediationManager.Get());
        m_saveDataManager.SetSkinUnlocks(dynamic_cast<ISkinUnlocks*>(skins));
    }

    engine::Time& time = engine::Time::Current();
    // Both lambdas capture this, so the subscriptions must not outlive the manager; it holds them
    // as members.
    m_applicationPause = time.OnApplicationPause.Subscribe([this](bool paused) { OnApplicationPause(paused); });
    m_applicationQuit = time.OnApplicationQuit.Subscribe([this] { OnApplicationQuit(); });
}

// Awake has already registered for AdMediationInitEvent, so an ad SDK that starts at once is still
// heard.
void GameManager::Start() {
    if (m_isDuplicate) return;
    if (IAdPacing* pacing = m_adTimeManager.Get()) pacing->Create(GameConstants::adIdRewarded);
    if (IAdMediationManager* ads = m_adMediationManager.Get()) {
        ads->CreateOnStart(GameConstants::adUnitIds, GameConstants::adIsReward);
    } else {
        engine::Log::Error("GameManager: no ad manager; the start-up waits for an ad SDK that never starts");
    }
}

void GameManager::OnDestroy() {
    if (m_listening) EventManager::RemoveListener(this, AdMediationInitEvent::ID);
    m_listening = false;
    // Destroying a duplicate must leave the live manager registered, hence the comparison.
    if (S().instance == this) S().instance = nullptr;
}

// Only sets a flag. The start-up then begins from Update and not from inside event dispatch.
void GameManager::OnEvent(const BaseEvent& event) {
    if (event.id == AdMediationInitEvent::ID) m_adMediationInitialized = true;
}

void GameManager::Update() {
    if (m_isDuplicate) return;
    engine::Time& time = engine::Time::Current();

    if (m_adMediationInitialized && State() == GameManagerState::NotInit) {
        // Leaving NotInit before the routine starts keeps the next frames from starting a second
        // one.
        SetState(GameManagerState::InitInProgress);
        StartRoutine(StartupRoutine());
    }
    if (IsInitialized()) {
        ++m_frameCountAfterInit;
        engine::GameObject* camera = m_cameraStartup.Get();
        // The count is raised before this test, so with a limit of 10 the camera is switched off
        // when the count reaches 11.
        if (m_frameCountAfterInit > kStartupCameraFrames && camera && camera->ActiveSelf()) camera->SetActive(false);
    }
    if (IAdPacing* pacing = m_adTimeManager.Get()) pacing->UpdateInterstitial();
    EventManager::Process(kEventBudgetSeconds);

    SaveData& record = m_saveDataManager.Data();
    // The record is polled each frame, so code that changes the quality setting only has to write
    // it there.
    if (QualitySettings::GetQualityLevel() != record.m_settings.graphicsQuality) {
        QualitySettings::SetQualityLevel(record.m_settings.graphicsQuality, true);
    }
    // Unscaled time keeps slow motion or a pause through the time scale from distorting the play
    // time.
    m_saveDataManager.AddPlayTime(time.UnscaledDeltaTime());

    IConsentGate* gate = m_consentGate.Get();
    IAdMediationManager* ads = m_adMediationManager.Get();
    // Once the policy is accepted this runs on each update, so the ad calls must tolerate
    // repetition. The banner gives way whenever the policy window is open again.
    if (gate && ads && gate->IsPrivacyPolicyDone()) {
        ads->AllowLoadingAds();
        if (gate->IsPrivacyPolicyWindowActive()) {
            ads->HideBanner(GameConstants::bannerAdUnitId);
        } else {
            ads->ShowBanner(GameConstants::bannerAdUnitId, BannerAdPosition::Bottom);
        }
    }

    // Newest first, so entries can be removed as they are shown.
    for (size_t i = m_damageEvents.size(); i-- > 0;) {
        DamageEvent& pending = m_damageEvents[i];
        // Scaled time is used, so waiting damage numbers freeze along with the game when the time
        // scale is zero.
        pending.timeLeft -= time.DeltaTime();
        if (pending.timeLeft > 0) continue;
        // The position is read now, so the number appears where the character has moved to, not
        // where it was hit. If the reference no longer resolves, the entry is dropped without a
        // number.
        if (ICharacterStatus* character = pending.charStatus.Get()) {
            if (auto* component = dynamic_cast<engine::Component*>(character)) {
                ShowDamageNumber(pending.damage, component->GetTransform().Position());
            }
        }
        // Removing index 1 of three entries moves the old entry 2 into its place, and that one has
        // already been counted down this frame.
        m_damageEvents.erase(m_damageEvents.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Runs on unscaled time, so auto-saves go on while the game's time is stopped. The interval
    // falls back to 60 seconds without tuning data.
    m_autoSaveTimer.UpdateUnscaled();
    if (m_autoSaveTimer.Elapsed()) {
        if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->NoteFrame("auto-save");
        m_saveDataManager.Save();
        m_autoSaveTimer.Start(m_data ? m_data->m_autoSaveTimeInterval : 60.f);
    }
}

// Brings the game up in dependency order: pools, first level, consent gate, then the services that
// need a user id. The first level is loaded before consent is given, but identity, metrics and
// attribution wait for it. A missing part is skipped, except the gate, without which the wait
// never ends.
engine::Routine GameManager::StartupRoutine() {
    for (const auto& pool : m_objPoolsLoot) {
        ObjectPool* p = pool.Get();
        if (!p) continue;
        p->Init();
        // Loot flies in the dozens: its shapes are made here rather than on each object's first throw in play.
        if (engine::PhysicsSystem* physics = engine::PhysicsSystem::Find()) physics->KeepShapesFor(p->GetGameObject());
    }
    // Until these run, SpawnLootCollectedText and ShowDamageNumber return without showing
    // anything.
    if (ObjectPool* p = m_objPoolTextLootCollected.Get()) p->Init();
    if (ObjectPool* p = m_objPoolTextDamage.Get()) p->Init();

    if (ScenePrefabManager* loader = LevelLoader()) {
        // The list has to be in place before Init, which picks its level from it by index.
        loader->SetScenePrefabsArray(m_mainWorldLevels);
        // The save manager reset this index on load: every run begins in main-world level 0.
        loader->Init(m_saveDataManager.Data().m_lastPeacefulLevelIndex, false);
    }
    if (UIManager* ui = m_uiManager.Get()) {
        // Set before the gate's own Init below, so that the hooks are ready by the time the gate
        // starts.
        ui->SetConsentGateHooks({[this](bool enabled) { SetPlayerMovementEnabled(enabled); },
                                 [this](bool visible) { SetLoadingPanelVisible(visible); }});
    }
    if (IConsentGate* gate = m_consentGate.Get()) gate->Init(m_saveDataManager, UILayers{}, m_isNewInstall);
    if (IIdleGold* idleGold = m_idleGold.Get()) idleGold->Create();
    if (IAdPacing* pacing = m_adTimeManager.Get()) pacing->CreateInterstitial();
    m_damageTaken = ICharacterStatus::OnCharDamageTaken().Subscribe(
        [this](ICharacterStatus& character, int damage, bool isDead) { OnCharDamageTaken(character, damage, isDead); });

    engine::Log::Info("GameManager_Init: waiting for GDPR.");
    // The gate is looked up again on each check instead of being captured, so the wait holds no
    // pointer that could go stale.
    co_await engine::WaitUntil([this] {
        const IConsentGate* gate = m_consentGate.Get();
        return gate && gate->IsPrivacyPolicyDone();
    });

    // One id goes to ads, metrics and attribution so that their records agree. It comes from the
    // AppIdHandler if there is one, otherwise from the identity service.
    if (sdk::SdkServices* services = sdk::SdkServices::Find()) {
        std::string userId;
        if (AppIdHandler* appId = m_appIdHandler.Get()) {
            appId->Initialize();
            userId = appId->AppId();
        } else {
            services->Identity().Initialize();
            userId = services->Identity().AppUserId();
        }
        if (IAdMediationManager* ads = m_adMediationManager.Get()) ads->SetUserId(userId);
        services->Metrics().Initialize(userId);
        engine::Log::Info("GameManager_Init: initialising attribution for app user {}", userId);
        services->Attribution().Initialize(userId);
    }
    m_autoSaveTimer.Start(m_data ? m_data->m_autoSaveTimeInterval : 60.f);
    // Set last, so whoever sees Init can rely on the steps above having run.
    SetState(GameManagerState::Init);
    engine::Log::Info("GameManager_Init: initialised");
}

// ---------------------------------------------------------------------------------------------- level switching

const std::vector<engine::AssetRef<engine::Template>>& GameManager::LevelsOf(LevelType levelType) const {
    // Static because a reference is returned. It covers values outside the enum; leaving out a
    // default case lets compilers warn when a level type is added.
    static const std::vector<engine::AssetRef<engine::Template>> none;
    switch (levelType) {
    case LevelType::Peaceful: return m_mainWorldLevels;
    case LevelType::Dungeon: return m_dungeonLevels;
    }
    return none;
}

float GameManager::LoadingScreenFadeDuration() const {
    const UIWindowAnimationData* fade = m_loadingScreenFadeAnim.Get();
    return fade ? fade->GetDuration(0) : 0.f;
}

// Requests are dropped silently when a switch is running, the index is out of range or the level
// is already current. Callers get no result, so they must watch the switch events to learn whether
// anything happened.
void GameManager::SwitchLevel(LevelType levelType, int levelIndex, const std::string& /*spawnPointId*/,
                              bool showReviewPrompt) {
    if (m_switchingLevel) return;
    const auto& levels = LevelsOf(levelType);
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return;
    const LevelManager* current = CurrentLevel();
    // Type and index are both compared, because index 0 exists in the main-world list and in the
    // dungeon list alike.
    if (current && levelIndex == CurrentLevelIndex() && levelType == current->m_levelType) return;

    m_switchingLevel = true;
    Functions::CloseAllOtherWindows(nullptr);
    SaveData& record = m_saveDataManager.Data();
    // Must happen before the routine loads anything, while CurrentLevelIndex() still names the
    // level being left. Going from main world 2 to dungeon 0 stores 2 as the last peaceful index
    // and 0 as the level index.
    if (current && current->m_levelType == LevelType::Peaceful) record.m_lastPeacefulLevelIndex = CurrentLevelIndex();
    record.m_levelIndex = levelIndex;
    StartRoutine(SwitchLevelRoutine(levelType, levelIndex, showReviewPrompt));
}

// Passes through SwitchLevel's checks, so it does nothing when that level is already the current
// one.
void GameManager::SwitchLevelToLastPeaceful(bool showReviewPrompt) {
    SwitchLevel(LevelType::Peaceful, m_saveDataManager.Data().m_lastPeacefulLevelIndex, "", showReviewPrompt);
}

// The start event fires before the old level goes, the end event once the new one is loaded and
// its navigation is ready. Between them the loading screen lasts at least the minimum time,
// measured on the unscaled clock so the time scale can't stretch it.
engine::Routine GameManager::SwitchLevelRoutine(LevelType levelType, int levelIndex, bool showReviewPrompt) {
    engine::Time& time = engine::Time::Current();
    const double start = time.UnscaledTime();
    OnSwitchLevelStart()(levelType, levelIndex);
    // Still the index of the level being left.
    if (IFlowAnalytics* analytics = m_analytics.Get()) analytics->LevelStart(CurrentLevelIndex());
    // SwitchLevel has already written the new indices, so this save records the destination before
    // the load begins.
    m_saveDataManager.Save();
    // Gives the loading screen time to cover the view before the old level is replaced.
    co_await engine::Wait(LoadingScreenFadeDuration());

    if (ScenePrefabManager* loader = LevelLoader()) {
        loader->SetScenePrefabsArray(LevelsOf(levelType));
        loader->Load(levelIndex, NavigationBake::Background);
    }
    const float minimum = m_data ? m_data->m_minLoadingTime : 1.f;
    // With a minimum of 1 second, a fade of 0.3 and a load of 0.4 leave 0.3 seconds to wait. A
    // slower load gives a negative rest and no wait.
    const float remaining = minimum - static_cast<float>(time.UnscaledTime() - start);
    if (remaining > 0) co_await engine::WaitRealtime(remaining);
    // Characters ask for paths as soon as the level plays, so a bake that outlasts the minimum extends the wait.
    if (!LevelNavigationReady()) co_await engine::WaitUntil([this] { return LevelNavigationReady(); });

    // Cleared before the end event, so a listener can request the next switch straight away.
    m_switchingLevel = false;
    OnSwitchLevelEnd()(levelType, levelIndex);
    if (IAdPacing* pacing = m_adTimeManager.Get(); pacing && showReviewPrompt) pacing->ShowReviewPromptIfAllowed();
}

// Having no loader counts as ready, otherwise the routine would wait forever. With one, a true
// result from NeedNavigation() ends the wait.
bool GameManager::LevelNavigationReady() {
    ScenePrefabManager* loader = LevelLoader();
    return !loader || loader->NeedNavigation();
}

// ---------------------------------------------------------------------------------------------- services

ILootHolder* GameManager::PlayerLootHolder() const {
    const LevelManager* level = CurrentLevel();
    return level ? level->PlayerLootHolder() : nullptr;
}

engine::GameObject* GameManager::CurrentLevelObject() const {
    const ScenePrefabManager* loader = LevelLoader();
    return loader ? loader->CurrentScene() : nullptr;
}

// A killing blow shows its number at once, as the character may be gone before a delay runs out.
// Other hits are queued for Update, which shows them at the character's position by then.
void GameManager::OnCharDamageTaken(ICharacterStatus& character, int damage, bool isDead) {
    if (isDead) {
        if (auto* component = dynamic_cast<engine::Component*>(&character)) {
            ShowDamageNumber(damage, component->GetTransform().Position());
        }
        return;
    }
    m_damageEvents.push_back({engine::Ref<ICharacterStatus>(&character), damage,
                              m_data ? m_data->m_damageTextEventDelay : 0.5f});
}

// Shared by the immediate and the delayed path, so zero damage and an uninitialised pool are
// filtered here for both.
void GameManager::ShowDamageNumber(int damage, const engine::Vector3& position) {
    ObjectPool* pool = m_objPoolTextDamage.Get();
    if (damage == 0 || !pool || !pool->Initialized()) return;
    ObjectHandle handle = pool->AcquireObject(position, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    engine::GameObject* object = handle.obj.Get();
    if (!object) return;
    if (auto* text = object->GetComponent<IDamageText>()) text->Show(handle, damage);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        // Saved before anything else, since a mobile system may end a paused app without a quit
        // event.
        m_saveDataManager.Save();
        TimeScaleManager::Pause();
    } else {
        TimeScaleManager::Unpause();
    }
}

void GameManager::OnApplicationQuit() {
    // Keeps a repeated quit event from saving again; nothing here clears the flag.
    if (m_savedOnQuit) return;
    m_savedOnQuit = true;
    m_saveDataManager.Save();
}

}  // namespace game
