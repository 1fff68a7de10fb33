#pragma once
// The spine of a run. One instance lives on the root of the game scene and survives every later scene change
// (a second copy destroys itself). It owns the save manager and reaches the tuning data, the ad manager and
// pacing, the skin system, the idle-gold tracker, the pools, the two lists of level templates and the level
// loader on its own object; it
//   - runs the start-up, gated on the ad SDK's initialisation and on the consent dialog;
//   - drives the per-frame services: bus drain, play time, graphics quality, banner, damage numbers, auto-save;
//   - switches levels through a routine that runs behind the loading screen;
//   - saves when the application is paused or quits;
//   - offers the static shortcuts the rest of the game uses.
//
// Sections: designer values · statics · level switching · services · hooks · run-time state.

#include "core/IEventListener.h"
#include "core/ObjectHandle.h"
#include "core/ObjectPool.h"
#include "core/Timer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/time/Event.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/GameServices.h"
#include "game/flow/IAdMediationManager.h"
#include "game/flow/LevelType.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/ScenePrefabManager.h"
#include "game/flow/UIContracts.h"
#include "game/shared/ICharacterStatus.h"
#include "game/shared/LootType.h"
#include "save/manager/ISaveDataEnvironment.h"
#include "save/manager/SaveDataManager.h"
#include "ui/framework/UIWindowAnimationData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class AppIdHandler;
class LevelManager;
class UIManager;

enum class GameManagerState : int32_t { NotInit = 0, InitInProgress = 1, Init = 2 };

class GameManager final : public engine::Component, public IEventListener, public ISaveDataEnvironment {
public:
    static void Describe(engine::Fields<GameManager>& f);
    engine::AssetRef<GameManagerData> m_data;
    engine::AssetRef<UIWindowAnimationData> m_loadingScreenFadeAnim;   // the loading screen's; animation 0 fades in
    SaveDataManager m_saveDataManager;
    engine::Ref<engine::GameObject> m_cameraStartup;           // hidden shortly after the game is initialised
    engine::Ref<IAdMediationManager> m_adMediationManager;
    engine::Ref<IAdPacing> m_adTimeManager;                    // optional
    engine::Ref<ISkinSystem> m_skinSystem;                     // optional
    engine::Ref<IIdleGold> m_idleGold;                         // optional
    engine::Ref<IFlowAnalytics> m_analytics;                   // optional
    engine::Ref<AppIdHandler> m_appIdHandler;                  // optional: without it the identity service is asked
    std::vector<engine::Ref<ObjectPool>> m_objPoolsLoot;       // by LootType
    engine::Ref<ObjectPool> m_objPoolTextLootCollected;
    engine::Ref<ObjectPool> m_objPoolTextDamage;
    std::vector<engine::AssetRef<engine::Template>> m_mainWorldLevels;   // the index is the level index
    std::vector<engine::AssetRef<engine::Template>> m_dungeonLevels;
    engine::Ref<LoadingPanel> loadingPanel;                   // hidden when the manager is created

    struct DamageEvent {
        engine::Ref<ICharacterStatus> charStatus;
        int damage = 0;
        float timeLeft = 0;   // seconds of game time until the number shows
    };

    // --- statics (all read the live instance)
    static GameManager* Instance();
    static GameManagerState State();
    static void SetState(GameManagerState state);
    static bool IsInitialized() { return State() == GameManagerState::Init; }
    static const GameManagerData* Data();
    // The ad manager and the ad pacing; null without a game manager or without them.
    static IAdMediationManager* Ads();
    static IAdPacing* AdPacing();
    // The tuning, or the tuning's defaults while there is none.
    static const GameManagerData& DataOrDefaults();
    // The record of the live save manager; null without a game manager.
    static SaveData* SaveRecord();
    static LevelManager* CurrentLevel();
    static engine::Transform* CurrentSceneTransform();
    static int CurrentLevelIndex();
    static LevelType CurrentLevelType();   // Peaceful when no level exists
    // A loot object from the kind's pool at the position, with the template's rotation and scale.
    static ObjectHandle AcquireNewLoot(LootType lootType, const engine::Vector3& position);
    // One haptic pulse of kind 0–9 when the player has vibration on.
    static void Vibrate(int type);
    // A floating amount from the collected-text pool (nothing for 0 or an empty pool), moved sideways by up to
    // ±randomOffset along world X.
    static void SpawnLootCollectedText(LootType lootType, int count, const engine::Vector3& position,
                                       const engine::Color& color, float randomOffset);
    // (levelType, levelIndex) of the target level.
    static engine::Event<LevelType, int>& OnSwitchLevelStart();
    static engine::Event<LevelType, int>& OnSwitchLevelEnd();

    // --- level switching
    // Dropped silently while a switch runs, for an index outside the type's list, and for the current level.
    // spawnPointId has no effect.
    void SwitchLevel(LevelType levelType, int levelIndex, const std::string& spawnPointId, bool showReviewPrompt);
    void SwitchLevelToLastPeaceful(bool showReviewPrompt);
    bool IsSwitchingLevel() const { return m_switchingLevel; }
    const std::vector<engine::AssetRef<engine::Template>>& LevelsOf(LevelType levelType) const;

    // --- services
    SaveDataManager& SaveManager() { return m_saveDataManager; }
    const SaveDataManager& SaveManager() const { return m_saveDataManager; }
    ScenePrefabManager* LevelLoader() const { return m_scenePrefabManager.Get(); }
    IConsentGate* ConsentGate() const { return m_consentGate.Get(); }
    IWindowManager* WindowManager() const { return m_windowManager.Get(); }
    // What the consent gate does to the game while its dialog waits: the current level's player stands still,
    // and the loading panel shows while GDPR consent is missing.
    void SetPlayerMovementEnabled(bool enabled) const;
    void SetLoadingPanelVisible(bool visible) const;
    // Seconds of game time the loading screen takes to fade in (0 without animation data).
    float LoadingScreenFadeDuration() const;
    bool IsNewInstall() const { return m_isNewInstall; }
    int FrameCountAfterInit() const { return m_frameCountAfterInit; }
    const Timer& AutoSaveTimer() const { return m_autoSaveTimer; }
    size_t PendingDamageNumbers() const { return m_damageEvents.size(); }
    // A hit on any character: a lethal one shows its number at once, others m_damageTextEventDelay later.
    void OnCharDamageTaken(ICharacterStatus& character, int damage, bool isDead);

    // ISaveDataEnvironment
    bool IsGameInitialized() const override { return IsInitialized(); }
    ILootHolder* PlayerLootHolder() const override;
    engine::GameObject* CurrentLevelObject() const override;

    // --- hooks
    // The main levels and the tuning's worlds are two lists of one thing: a world without its level would load
    // another world's, a level without its world could never unlock. Content that names main levels must name
    // one per world.
    void Link(engine::DecodeContext& context);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnEvent(const BaseEvent& event) override;

private:
    engine::Routine StartupRoutine();
    engine::Routine SwitchLevelRoutine(LevelType levelType, int levelIndex, bool showReviewPrompt);
    bool LevelNavigationReady();
    void ShowDamageNumber(int damage, const engine::Vector3& position);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    bool m_isDuplicate = false;
    bool m_isNewInstall = false;
    bool m_switchingLevel = false;
    bool m_adMediationInitialized = false;
    bool m_listening = false;
    bool m_savedOnQuit = false;
    std::vector<DamageEvent> m_damageEvents;
    int m_frameCountAfterInit = 0;
    Timer m_autoSaveTimer;
    engine::Ref<ScenePrefabManager> m_scenePrefabManager;
    engine::Ref<IConsentGate> m_consentGate;
    engine::Ref<IWindowManager> m_windowManager;
    engine::Ref<UIManager> m_uiManager;
    engine::Subscription m_damageTaken;
    engine::Subscription m_applicationPause;
    engine::Subscription m_applicationQuit;
};

}  // namespace game
