/*
 * SetUp() builds the platform, the services and the type registrations; AddGameContent() then adds
 * the templates as JSON text, and StartGame() or StartAndInitialise() brings the game object to
 * life, in that order. The fakes note what the game asks of them in public fields or in the shared
 * ShownTexts() list, where tests read it back. Settings for the ads are fixture fields that are
 * read while the services or the JSON are built, so they have to be set before that step.
 */
#pragma once
// Test fixture of the game flow: a headless engine with the platform (in a fresh data folder) and the outside
// services, small inline tuning data, level templates and a game object like the shipped one, and fakes of the
// components other modules bring (characters, damage texts, the experience bar, the window manager).

#include "core/CoreComponents.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UIComponents.h"
#include "game/flow/FlowContent.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScenePrefabManager.h"
#include "game/flow/UIContracts.h"
#include "game/shared/ICharacterStatus.h"
#include "game/shared/IDamageText.h"
#include "game/shared/IEnemySpawner.h"
#include "game/shared/IExperienceBar.h"
#include "game/shared/ILootHolder.h"
#include "game/shared/ILootCollectedText.h"
#include "save/manager/SaveManagerContent.h"
#include "sdk/SdkServices.h"
#include "ui/framework/UIFrameworkComponents.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

namespace game::testing {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------- fakes

// A character with health; Kill and Revive raise its events as the character status does.
class FakeCharacter final : public engine::Component, public ICharacterStatus {
public:
    // Lets a level template set the starting health.
    static void Describe(engine::Fields<FakeCharacter>& f) { f("health", &FakeCharacter::health); }
    int health = 10;
    int GetHealth() const override { return health; }
    engine::Event<engine::Vector3>& DeathEvent() override { return m_death; }
    engine::Event<>& RevivedEvent() override { return m_revived; }
    // Health stops at 0. From 10, a hit of 4 leaves 6 and reports a damage event that is not
    // deadly; a further hit of 7 leaves 0, reports a deadly one and then raises the death event.
    // The damage event comes first, so its listeners hear of the hit before those of the death.
    // Another hit at 0 raises both again.
    void Hit(int damage) {
        health = std::max(health - damage, 0);
        ICharacterStatus::OnCharDamageTaken()(*this, damage, health == 0);
        if (health == 0) m_death(GetTransform().Position());
    }
    // Health is restored before the event, so listeners already see 10. The value is fixed and
    // ignores a different health set in content.
    void Revive() {
        health = 10;
        m_revived();
    }

private:
    engine::Event<engine::Vector3> m_death;
    engine::Event<> m_revived;
};

// The player's carried counts as the save manager sees them: restored from the record when the player starts,
// never below 0. The game's player carries a LootHolder instead, which the flow's tests do not need.
class FakeInventory final : public engine::Component, public ILootHolder {
public:
    bool IsInitialized() const override { return m_initialized; }
    // An index outside the table reads as 0 instead of touching the array.
    int GetLootCount(LootType type) const override {
        const int k = Index(type);
        return k >= 0 && k < kLootTypeCount ? m_counts[k] : 0;
    }
    // Leaves the caller's list as it was.
    void GetStackLootTypes(std::vector<LootType>&) const override {}
    int AddLoot(LootType type, int count, bool, std::optional<engine::Vector3>, std::optional<engine::Quaternion>, bool,
                bool) override {
        const int k = Index(type);
        if (k < 0 || k >= kLootTypeCount || count <= 0) return 0;
        // Caps the sum at INT_MAX and returns what really went in: with room for 2 more, adding 5
        // returns 2.
        const int added = std::min(count, INT_MAX - m_counts[k]);
        m_counts[k] += added;
        return added;
    }
    void RemoveLoot(LootType type, int count, const engine::Vector3&, engine::Transform*) override {
        const int k = Index(type);
        // Taking 5 from a count of 3 leaves 0. Unknown types and counts of 0 or less change
        // nothing.
        if (k >= 0 && k < kLootTypeCount && count > 0) m_counts[k] = std::max(m_counts[k] - count, 0);
    }
    void CollectLyingLoot() override {}
    void Start() override {
        if (GameManager* manager = GameManager::Instance()) {
            const List<int>& saved = *manager->SaveManager().Data().m_lootTypeCounts;
            // Bounded by both lengths: a record with fewer entries leaves the remaining counts at
            // 0, and extra entries are ignored.
            for (int k = 0; k < kLootTypeCount && k < saved.Count(); ++k) m_counts[k] = saved[k];
        }
        // Set even when there was no manager to restore from, so it tells only that Start() has
        // run.
        m_initialized = true;
    }

private:
    std::array<int, kLootTypeCount> m_counts {};
    bool m_initialized = false;
};

// Pooled texts that note what they were asked to show.
struct ShownText {
    std::string kind;   // "damage" or a LootType name
    int amount;
    engine::Vector3 position;
};
// One list for the whole test program, as the static of an inline function is shared by all files
// that include it. SetUp() empties it, so each test sees only its own texts.
inline std::vector<ShownText>& ShownTexts() {
    static std::vector<ShownText> shown;
    return shown;
}

class FakeDamageText final : public engine::Component, public IDamageText {
public:
    // Records the text's own position, so the text has to be placed before Show() is called.
    void Show(ObjectHandle, int damage) override {
        ShownTexts().push_back({"damage", damage, GetTransform().Position()});
    }
};

class FakeLootText final : public engine::Component, public ILootCollectedText {
public:
    // The enum's name becomes the kind, which lets a test look for a loot type by its text; the
    // colour is not recorded.
    void Show(ObjectHandle, LootType type, int amount, const engine::Color&) override {
        ShownTexts().push_back({std::string(engine::EnumToName(type)), amount, GetTransform().Position()});
    }
};

class FakeSpawner final : public engine::Component, public IEnemySpawner {
public:
    // A template can start a spawner as already ended; a test can also flip the field while the
    // level runs.
    static void Describe(engine::Fields<FakeSpawner>& f) { f("ended", &FakeSpawner::ended); }
    bool ended = false;
    // Just two values, 0.5 while running and 1 at the end, always in agreement with HasEnded().
    float Progress() const override { return ended ? 1.f : 0.5f; }
    bool HasEnded() const override { return ended; }
};

// Known as the experience bar only while enabled. SetUp() does not register it under a content
// name, so a test has to add it in code or register it first.
class FakeBar final : public engine::Component, public IExperienceBar {
public:
    int level = 0;
    int CurrentLevelIndex() const override { return level; }
    void OnEnable() override { Register(*this); }
    void OnDisable() override { Unregister(*this); }
};

// Nothing is shown or closed; the calls are kept in the order they came, so a test can check both
// which layers or worlds were asked for and in what sequence.
class FakeWindows final : public engine::Component, public IWindowManager {
public:
    void CloseAllUIElements(int layer, const engine::Component*) override { closedLayers.push_back(layer); }
    void OpenNewWorldWindow(const engine::Template&, int worldIndex) override { openedWorlds.push_back(worldIndex); }
    std::vector<int> closedLayers;
    std::vector<int> openedWorlds;
};

// The ad manager as the flow sees it: it starts the run's ad SDK and reports its initialisation on the bus, passes
// on the user id and consent, and notes the banner wishes. Full-screen ads are never ready.
class FakeAds final : public engine::Component, public IAdMediationManager {
public:
    // Both arguments are ignored. Without the services it returns early and the state stays
    // Uninitialized.
    void CreateOnStart(const std::array<std::string, 2>&, const std::array<bool, 2>&) override {
        sdk::SdkServices* services = sdk::SdkServices::Find();
        if (!services) return;
        // The ad service may answer after a delay, when this component could already be destroyed;
        // the callback then sends no event.
        engine::Ref<FakeAds> self(this);
        services->AdMediation().SetSdkKey("flow-test");
        services->AdMediation().Initialize([self](std::shared_ptr<const sdk::AdMediationConfig> config) {
            if (self) EventManager::ProcessEventNow(AdMediationInitEvent(std::move(config)));
        });
        // Set at once, without waiting for the answer. With a delay, or a service that never
        // initialises, the state already reads Initialized while the event is still to come, so a
        // test about the service's own readiness should go by the event.
        m_state = AdMediationState::Initialized;
    }
    void AllowLoadingAds() override { loadingAllowed = true; }
    void ShowBanner(const std::string&, BannerAdPosition) override { bannerWished = true; }
    void HideBanner(const std::string&) override { bannerWished = false; }
    bool IsShowingBanner() const override { return bannerWished; }
    void SetUserId(const std::string& userId) override { sdk::SdkServices::Find()->AdMediation().SetUserId(userId); }
    void SetHasUserConsent(bool consent) override { sdk::SdkServices::Find()->AdMediation().SetHasUserConsent(consent); }
    bool ShowAd(int, const std::string&) override { return false; }
    bool IsAdReady(int) const override { return false; }
    AdMediationState GetStateForAd(int) const override { return m_state; }
    AdMediationState State() const override { return m_state; }

    bool loadingAllowed = false;
    bool bannerWished = false;

private:
    AdMediationState m_state = AdMediationState::Uninitialized;
};

// A consent dialog the test answers when it wants to.
class HeldConsentDialog final : public sdk::IConsentDialog {
public:
    void Show(Answer answer) override { m_answer = std::move(answer); }
    // True from Show() until Reply(), since holding an unanswered callback is what counts as being
    // shown.
    bool IsShown() const { return static_cast<bool>(m_answer); }
    void Reply(bool accept) {
        // Does nothing when no dialog is waiting. The callback is moved into a local first, so a
        // second Reply() cannot call it again.
        if (auto answer = std::move(m_answer)) answer(accept);
        // A moved-from callable need not be empty, so it is cleared explicitly; IsShown() depends
        // on that.
        m_answer = nullptr;
    }

private:
    sdk::IConsentDialog::Answer m_answer;
};

// ---------------------------------------------------------------------------------------------- fixture

class FlowTestWorld : public engine::TestWorld {
protected:
    // A derived fixture that overrides this must set the ad options before calling it, because
    // they are copied into the services here.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tallowmere-flow-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dataDir = pattern;
        ShownTexts().clear();
        engine::Engine& engine = GetEngine();
        engine::PlatformOptions platform;
        platform.dataDir = m_dataDir;
        // The engine owns the system and the fixture keeps a plain pointer. The platform is added
        // first because the services below are built on it.
        m_platform = &engine.AddSystem(std::make_unique<engine::Platform>(platform));
        sdk::SdkOptions services;
        services.ads = m_adsOptions;
        // The two separate fields win over the same settings inside m_adsOptions, so changing
        // those there has no effect.
        services.ads.initDelaySeconds = m_adsDelay;
        services.ads.neverInitialize = m_adsNever;
        m_services = &engine.AddSystem(std::make_unique<sdk::SdkServices>(GetTime(), *m_platform, services));
        // Installed before the game starts, so the consent flow waits for the test's Reply()
        // instead of another dialog.
        m_services->Consent().SetDialog(&m_dialog);

        // All types have to be known before StartGame() instantiates templates that name them. The
        // strings of the fakes below are the ones used in the JSON of this fixture.
        engine::RegisterRenderContent(Content());
        engine::RegisterPhysicsComponents(Content().Components());
        engine::RegisterUIContent(Content());
        RegisterCoreComponents(Content().Components());
        RegisterFlowContent(Content());
        RegisterSaveManagerContent(Content());
        RegisterUIFrameworkContent(Content());
        auto& components = Content().Components();
        components.Register<FakeCharacter>("FakeCharacter");
        components.Register<FakeInventory>("FakeInventory");
        components.Register<FakeDamageText>("FakeDamageText");
        components.Register<FakeLootText>("FakeLootText");
        components.Register<FakeSpawner>("FakeSpawner");
        components.Register<FakeWindows>("FakeWindows");
        components.Register<FakeAds>("FakeAds");
    }
    void TearDown() override { fs::remove_all(m_dataDir); }

    // Tuning, skins, pools and `mainLevels` + `dungeonLevels` level templates, then the game template.
    void AddGameContent(int mainLevels = 3, int dungeonLevels = 1, const std::string& levelExtras = "",
                        const std::string& gameExtras = "") {
        AddContent("weapon", R"({"object": {"name": "Axe"}})");
        AddContent("skins", R"({"data": "SkinTable", "values": {"m_dataArray": [
            {"m_name": "Woodcutter", "m_category": "Character", "m_icon": "ui/circle", "m_mesh": "cube", "m_material": "default"},
            {"m_name": "Axe", "m_category": "Weapon", "m_icon": "ui/circle", "m_object": "weapon"},
            {"m_name": "King", "m_category": "Character", "m_icon": "ui/circle", "m_mesh": "cube", "m_material": "default"}]}})");
        // The same order as the prefab list in the tuning and the loot pools of the game object,
        // which are matched by position: wood, stone, gold, gold bar. A new kind needs an entry in
        // each of them.
        for (const char* kind : {"wood", "stone", "gold", "goldbar"}) {
            AddContent(std::string("loot/") + kind, std::string(R"({"object": {"name": "Loot_)") + kind + "\"}}");
        }
        AddContent("fade", R"({"data": "UIWindowAnimationData", "values": {"m_animations": [
            {"m_steps": [{"duration": 0.15}, {"duration": 0.1}]}, {"m_steps": [{"duration": 0.5}]}]}})");
        AddContent("text/damage", R"({"object": {"name": "DamageText", "components": [{"type": "FakeDamageText"}]}})");
        AddContent("text/loot", R"({"object": {"name": "LootText", "components": [{"type": "FakeLootText"}]}})");
        // The world table gets its length from mainLevels, so it fits the level list; the watcher
        // for newly unlocked worlds takes its size from this table. The intervals are short to
        // keep tests brief: damage texts use 0.5 s and the minimum loading time is 1 s.
        AddContent("tuning", R"({"data": "GameManagerData", "values": {
            "m_playerExpEnabled": true, "m_damageTextEventDelay": 0.5, "m_minLoadingTime": 1,
            "m_autoSaveTimeInterval": 60, "m_expAddedTextOffset": [0, 2, 0],
            "m_playerLevelCount": 4, "m_playerNeededExpPerLevel": [10, 20, 30],
            "m_playerStatsByLevel": [{}, {}, {}], "m_playerUpgradeCostByLevel": [0, 5, 10],
            "m_mainLevelDataArray": [)" + WorldsJson(mainLevels) + R"(],
            "m_lootPrefabsByType": ["loot/wood", "loot/stone", "loot/gold", "loot/goldbar"],
            "m_lootIconsByType": ["ui/circle", "ui/circle", "ui/circle", "ui/circle"],
            "m_buffChances": [0, 0, 0, 0], "m_buffNames": ["a", "b", "c", "d"]}})");
        // Comma-separated lists of quoted template names, pasted into the JSON arrays of the game
        // object. Two main levels give "levels/main_0", "levels/main_1", and a count of 0 gives an
        // empty array.
        std::string mains, dungeons;
        for (int i = 0; i < mainLevels; ++i) {
            AddContent("levels/main_" + std::to_string(i), LevelJson("Main_" + std::to_string(i), "Peaceful", levelExtras));
            // The separator goes in front of every name but the first, as JSON allows no trailing
            // comma. The std::string in the middle is needed because two string literals cannot be
            // added.
            mains += (i ? ", " : "") + std::string("\"levels/main_") + std::to_string(i) + "\"";
        }
        for (int i = 0; i < dungeonLevels; ++i) {
            AddContent("levels/dungeon_" + std::to_string(i),
                       LevelJson("Dungeon_" + std::to_string(i), "Dungeon", levelExtras));
            dungeons += (i ? ", " : "") + std::string("\"levels/dungeon_") + std::to_string(i) + "\"";
        }
        // Refs name children of this same object, such as "Pools/Wood" or "Ads", so a child and
        // its ref must be renamed together. The pacing is optional: with an empty type the
        // m_adTimeManager entry is left out. When it is set, the pacing JSON must put a component
        // of that type on "Ads", or the ref has nothing to find. The extra game children are
        // pasted after the last child and therefore must start with a comma.
        AddContent("game", R"({"object": {"name": "Game", "components": [
            {"type": "GameManager", "m_data": "tuning", "m_loadingScreenFadeAnim": "fade",
             "m_saveDataManager": {"m_skinTable": "skins", "m_startGoldCount": 10},
             "m_cameraStartup": {"ref": "StartupCamera"},
             "m_adMediationManager": {"ref": "Ads", "component": ")" + m_adManagerType + R"("},)" +
             (m_adPacingType.empty() ? "" : R"("m_adTimeManager": {"ref": "Ads", "component": ")" + m_adPacingType + "\"},") + R"(
             "m_objPoolsLoot": [{"ref": "Pools/Wood"}, {"ref": "Pools/Stone"}, {"ref": "Pools/Gold"},
                                {"ref": "Pools/GoldBar"}],
             "m_objPoolTextLootCollected": {"ref": "Pools/LootText"}, "m_objPoolTextDamage": {"ref": "Pools/Damage"},
             "m_mainWorldLevels": [)" + mains + R"(], "m_dungeonLevels": [)" + dungeons + R"(],
             "loadingPanel": {"ref": "LoadingPanel"}},
            {"type": "ScenePrefabManager"}],
          "children": [
            {"name": "Pools", "children": [
                {"name": "Wood", "components": [{"type": "ObjectPool", "m_prefab": "loot/wood", "m_capacity": 3}]},
                {"name": "Stone", "components": [{"type": "ObjectPool", "m_prefab": "loot/stone", "m_capacity": 3}]},
                {"name": "Gold", "components": [{"type": "ObjectPool", "m_prefab": "loot/gold", "m_capacity": 3}]},
                {"name": "GoldBar", "components": [{"type": "ObjectPool", "m_prefab": "loot/goldbar", "m_capacity": 3}]},
                {"name": "LootText", "components": [{"type": "ObjectPool", "m_prefab": "text/loot", "m_capacity": 4}]},
                {"name": "Damage", "components": [{"type": "ObjectPool", "m_prefab": "text/damage", "m_capacity": 4}]}]},
            {"name": "Ads", "components": [{"type": ")" + m_adManagerType + "\"}" +
                (m_adPacingJson.empty() ? "" : ", " + m_adPacingJson) + R"(]},
            {"name": "UI", "components": [{"type": "ConsentGate"}]},
            {"name": "LoadingPanel", "components": [{"type": "LoadingPanel"}]},
            {"name": "StartupCamera"})" + gameExtras + R"(]}})");
    }

    // One world per main level, as the game's level list needs: the first open, each next one after its
    // predecessor's main building reaches upgrade level 2.
    static std::string WorldsJson(int count) {
        // The first world is written outside the loop and has no condition, so the table holds at
        // least one world even for a count of 0.
        std::string worlds = R"({"mainBuildingUUID": "hall0"})";
        // For a count of 3 this appends hall1 and hall2, each asking for level 2; the comma in
        // front joins each to the one before.
        for (int i = 1; i < count; ++i) {
            worlds += R"(, {"mainBuildingUUID": "hall)" + std::to_string(i) +
                      R"(", "unlockConditionMinMainBuildingLevel": 2})";
        }
        return worlds;
    }

    // The type must be the name of a LevelType value. The extras go straight after the player in
    // the list of children, so a non-empty text has to begin with a comma and hold complete child
    // objects.
    static std::string LevelJson(const std::string& name, const std::string& type, const std::string& extras) {
        return R"({"object": {"name": ")" + name + R"(", "components": [{"type": "LevelManager", "m_levelType": ")" +
               type + R"("}], "children": [
                 {"name": "Player", "tag": "Player", "position": [1, 0, 2],
                  "components": [{"type": "FakeInventory"}, {"type": "FakeCharacter"}]})" +
               extras + "]}}";
    }

    // AddGameContent() must have run, as the template is looked up by the name "game". The level
    // and consent steps have not finished when this returns; tests that need them run frames or
    // use StartAndInitialise().
    GameManager& StartGame() {
        engine::Instantiate(*Content().FindTemplate("game"));
        GameManager* manager = GameManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Runs frames until the start-up routine waits for consent, answers it, and runs until Init.
    void StartAndInitialise(bool accept = true) {
        // The reference is not needed here, as Manager() returns the same object.
        StartGame();
        // The limit of 600 frames, 10 s at 60 per second, makes a start-up that hangs fail the
        // test instead of blocking it. A failed ASSERT leaves only this helper, not the calling
        // test, so a caller that cannot go on should check HasFatalFailure().
        ASSERT_TRUE(GetEngine().RunUntil([this] { return m_dialog.IsShown(); }, 600));
        // Has to follow the wait: a reply given before the dialog is shown would be dropped.
        m_dialog.Reply(accept);
        ASSERT_TRUE(GetEngine().RunUntil([] { return GameManager::IsInitialized(); }, 60));
    }

    // Usable only after StartGame(), since it dereferences the current instance.
    GameManager& Manager() { return *GameManager::Instance(); }
    LevelManager* Level() { return GameManager::CurrentLevel(); }
    // Lies in the folder made for this one test, so no save from an earlier test is ever found. A
    // test can write the file before StartGame() to begin from an existing save.
    fs::path SaveFile() const { return m_dataDir / "Tallowmere.dat"; }

    fs::path m_dataDir;
    // In seconds; a value above 0 puts off the ad service's answer.
    float m_adsDelay = 0;
    // Makes the ad service never answer, for tests of a start-up that has to get along without it.
    bool m_adsNever = false;
    sdk::LocalAdMediationOptions m_adsOptions;   // the rest of the local ad network's settings
    // The ad manager and pacing of the game object: their component types, and the pacing's JSON.
    std::string m_adManagerType = "FakeAds";
    // Empty by default, which leaves the pacing out of the game object altogether.
    std::string m_adPacingType;
    // One or more complete component objects without a leading comma, since AddGameContent() adds
    // the separator itself.
    std::string m_adPacingJson;
    // Both pointers are borrowed from the engine and are null until SetUp() has added the systems.
    engine::Platform* m_platform = nullptr;
    sdk::SdkServices* m_services = nullptr;
    // A test that steps the start-up by hand watches IsShown() and then calls Reply() on this
    // object.
    HeldConsentDialog m_dialog;
};

}  // namespace game::testing
