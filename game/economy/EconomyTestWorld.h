#pragma once
// Test fixture of the economy: a headless engine with physics (one step per frame, 0.02 s) and the platform in
// a fresh data folder, the game manager with small inline tuning data and pools of real loot objects, and a level
// with ground and a player that carries a loot holder. Tests only.

#include "core/CoreComponents.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "core/ObjectPool.h"
#include "engine/content/Fields.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UIComponents.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharactersContent.h"
#include "game/economy/EconomyContent.h"
#include "game/economy/EffectPool.h"
#include "game/economy/Loot.h"
#include "game/economy/LootHolder.h"
#include "game/flow/FlowContent.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScenePrefabManager.h"
#include "save/manager/SaveManagerContent.h"

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace game::testing {

namespace fs = std::filesystem;

// The ad pacing as the economy sees it: it notes every interstitial placement asked for, with its delay.
class FakeAdPacing final : public engine::Component, public IAdPacing {
public:
    struct Request {
        std::string placement;
        float delay;   // 0 for ShowNowOrNever
    };
    void Create(int) override {}
    void CreateInterstitial() override {}
    void UpdateInterstitial() override {}
    void ShowReviewPromptIfAllowed() override { ++reviewPrompts; }
    bool IsAllowedToShowInterstitialAd() const override { return true; }
    bool IsAllowedToShowRewardedAd() const override { return true; }
    void ShowNowOrNever(const std::string& placement) override { requests.push_back({placement, 0}); }
    void ShowNowOrNeverDelayed(const std::string& placement, float delay) override {
        requests.push_back({placement, delay});
    }
    float InterstitialDelayAfterConstruction() const override { return 2.5f; }

    std::vector<Request> requests;
    int reviewPrompts = 0;
};

class EconomyTestWorld : public engine::TestWorld {
protected:
    static constexpr float kStep = 0.02f;

    EconomyTestWorld() : TestWorld(engine::EngineOptions{true, kStep, kStep, 1}) {
        std::string pattern = (fs::temp_directory_path() / "tallowmere-economy-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_dataDir = pattern;
        engine::Engine& engine = GetEngine();
        engine::PlatformOptions platform;
        platform.dataDir = m_dataDir;
        engine.AddSystem(std::make_unique<engine::Platform>(platform));
        m_physics = &engine.AddSystem(std::make_unique<engine::PhysicsSystem>(engine));
        engine.AddSystem(std::make_unique<engine::AnimationSystem>());
        engine::RegisterPhysicsComponents(Content().Components());
        engine::RegisterAnimationComponents(Content().Components());
        engine::RegisterAnimationDataTypes(Content());
        engine::RegisterRenderContent(Content());
        engine::RegisterUIContent(Content());
        RegisterCoreComponents(Content().Components());
        RegisterFlowContent(Content());
        RegisterSaveManagerContent(Content());
        RegisterCharactersContent(Content());
        RegisterEconomyContent(Content());
        Content().Components().Register<FakeAdPacing>("FakeAdPacing");
        engine::Layers::SetName(8, "Ground");
    }
    ~EconomyTestWorld() override {
        if (!m_dataDir.empty()) fs::remove_all(m_dataDir);
    }

    // Loot templates, texts, tuning (tuningExtras are more of its JSON fields), the game object; pools filled.
    void StartGame(const std::string& tuningExtras = "", int lootPoolSize = 40, const std::string& lootExtras = "") {
        const char* kinds[] = {"Wood", "Stone", "Gold", "GoldBar"};
        for (int i = 0; i < kLootTypeCount; ++i) {
            const std::string kind = kinds[i];
            // Gold goes to the HUD counter instead of the stack.
            const std::string look = kind == "Gold" ? R"(, "m_flyToUI": true)" : "";
            AddContent("loot/" + kind, R"({"object": {"name": ")" + kind + R"(", "tag": "Loot", "components": [
                {"type": "Rigidbody"}, {"type": "BoxCollider", "m_size": [0.3, 0.3, 0.3]},
                {"type": "Loot", "m_lootType": ")" + kind + R"(", "m_stackHeight": 0.4, "m_stackDepth": 0.4,
                 "m_speed": 10, "m_speedOnConsumed": 10)" + look + lootExtras + R"(},
                {"type": "RigidbodyDisabler"}, {"type": "FakeChild"}]}})");
        }
        AddContent("text/loot", R"({"object": {"name": "LootText", "components": [
            {"type": "TextRenderer"}, {"type": "DestroyTimer", "m_duration": 1},
            {"type": "LootCollectedText", "m_text": {"ref": "", "component": "TextRenderer"}}]}})");
        AddContent("tuning", R"({"data": "GameManagerData", "values": {
            "m_playerExpEnabled": true, "m_playerLevelCount": 4, "m_playerNeededExpPerLevel": [10, 20, 30],
            "m_playerStatsByLevel": [{"lootValue": 0, "lootCapacity": 20}, {"lootValue": 2, "lootCapacity": 40}],
            "m_playerUpgradeCostByLevel": [0, 5],
            "m_mainLevelDataArray": [{"mainBuildingUUID": "hall0"}],
            "m_lootPrefabsByType": ["loot/Wood", "loot/Stone", "loot/Gold", "loot/GoldBar"],
            "m_lootIconsByType": ["ui/circle", "ui/circle", "ui/circle", "ui/circle"],
            "m_buffChances": [0, 0, 0, 0], "m_buffNames": ["a", "b", "c", "d"])" + tuningExtras + "}}");
        std::string pools;
        for (const char* kind : kinds) {
            pools += std::string(R"({"name": ")") + kind + R"(", "components": [{"type": "ObjectPool", "m_prefab": "loot/)" +
                     kind + R"(", "m_capacity": )" + std::to_string(lootPoolSize) + "}]},";
        }
        AddContent("game", R"({"object": {"name": "Game", "components": [
            {"type": "GameManager", "m_data": "tuning",
             "m_objPoolsLoot": [{"ref": "Pools/Wood"}, {"ref": "Pools/Stone"}, {"ref": "Pools/Gold"},
                                {"ref": "Pools/GoldBar"}],
             "m_objPoolTextLootCollected": {"ref": "Pools/LootText"},
             "m_adTimeManager": {"ref": "Pacing", "component": "FakeAdPacing"}},
            {"type": "ScenePrefabManager"}],
          "children": [{"name": "Pacing", "components": [{"type": "FakeAdPacing"}]},
                       {"name": "Pools", "children": [)" + pools + R"(
                {"name": "LootText", "components": [{"type": "ObjectPool", "m_prefab": "text/loot", "m_capacity": 8}]}]}]}})");
        m_log.Clear();
        engine::Instantiate(*Content().FindTemplate("game"));
        std::vector<ObjectPool*> all;
        GameManager::Instance()->GetGameObject().GetComponentsInChildren(all);
        for (ObjectPool* pool : all) pool->Init();
    }

    // The player's JSON: a kinematic body tagged "Player" with its status, a loot holder with a pick-up volume of
    // radius 1 m on a child, and the back anchor.
    static std::string PlayerJson(const std::string& position = "[0, 1, 0]") {
        return R"({"name": "Player", "tag": "Player", "position": )" + position + R"(, "components": [
            {"type": "Rigidbody", "m_isKinematic": true}, {"type": "CapsuleCollider", "m_radius": 0.4, "m_height": 2},
            {"type": "CharacterTransform"}, {"type": "CharacterStatus"}],
          "children": [
            {"name": "Holder", "components": [{"type": "SphereCollider", "m_isTrigger": true, "m_radius": 1},
                {"type": "LootHolder", "m_lootParentTrans": {"ref": "Player/Back"},
                 "m_charStatus": {"ref": "Player", "component": "CharacterStatus"}}]},
            {"name": "Back", "position": [0, 1, -0.4]}]})";
    }

    // A level with a ground box (top at y = 0), the player and more children, loaded by the game's level loader
    // (the previous level goes at the end of the frame).
    engine::GameObject& LoadLevel(const std::string& children = "", const std::string& player = PlayerJson()) {
        const std::string json = R"({"object": {"name": "Level", "components": [{"type": "LevelManager"}],
            "children": [{"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
                          "components": [{"type": "BoxCollider", "m_size": [200, 1, 200]}]},
                         )" + player + (children.empty() ? "" : ", " + children) + "]}}";
        const std::string name = "level" + std::to_string(++m_levels);
        AddContent(name, json);
        ScenePrefabManager* loader = Manager().LevelLoader();
        loader->SetScenePrefabsArray({engine::AssetRef<engine::Template>(name, Content().FindTemplate(name))});
        loader->Load(0);
        m_level = loader->CurrentScene();
        return *m_level;
    }

    // The effect pool with three long-lived, weightless bursts of `count` particles ("fx/chips", "fx/puff",
    // "fx/sparkles"), so tests can read where each burst started and where it flies.
    EffectPool& StartEffects(int count = 6, float spread = 20.f) {
        for (const char* name : {"fx/chips", "fx/puff", "fx/sparkles"}) {
            AddContent(name, R"({"object": {"name": "Fx", "components": [{"type": "ParticleBurst",
                "m_playOnEnable": false, "m_lifetime": 5, "m_gravity": 0, "m_maxParticles": 200, "m_count": )" +
                std::to_string(count) + R"(, "m_spreadAngle": )" + std::to_string(spread) + "}]}}");
        }
        AddContent("fx/pool", R"({"object": {"name": "Effects", "components": [
            {"type": "EffectPool", "m_effects": ["fx/chips", "fx/puff", "fx/sparkles"]}]}})");
        engine::Instantiate(*Content().FindTemplate("fx/pool"));
        return *EffectPool::Instance();
    }
    // The particles the pool's emitter of that effect holds (empty before its first burst).
    const std::vector<engine::ParticleBurst::Particle>& Particles(const std::string& effect) {
        static const std::vector<engine::ParticleBurst::Particle> kNone;
        const engine::ParticleBurst* burst = EffectPool::Instance()->EmitterOf(*Content().FindTemplate(effect));
        return burst ? burst->Particles() : kNone;
    }

    GameManager& Manager() { return *GameManager::Instance(); }
    FakeAdPacing& Pacing() { return *dynamic_cast<FakeAdPacing*>(GameManager::AdPacing()); }
    SaveData& Record() { return Manager().SaveManager().Data(); }
    LevelManager& Level() { return *LevelManager::Instance(); }
    engine::GameObject& Player() { return *Level().Player(); }
    LootHolder& Holder() { return *Player().GetComponentInChildren<LootHolder>(); }
    CharacterStatus& PlayerStatus() { return *Player().GetComponent<CharacterStatus>(); }

    // A pooled loot object lying at the position (Create'd with no impulse).
    Loot& DropLoot(LootType type, const engine::Vector3& position, int value = 1) {
        ObjectHandle handle = GameManager::AcquireNewLoot(type, position);
        Loot* loot = handle.obj->GetComponent<Loot>();
        loot->Create(handle, engine::Vectors::Zero, value);
        return *loot;
    }

    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

    fs::path m_dataDir;
    engine::PhysicsSystem* m_physics = nullptr;
    engine::GameObject* m_level = nullptr;
    int m_levels = 0;
};

}  // namespace game::testing
