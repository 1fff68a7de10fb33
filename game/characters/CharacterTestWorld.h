#pragma once
// Test fixture for the character components: a headless engine with input, UI, physics and animation, one
// physics step per frame (0.02 s), the character components nameable in content, and the running game they read:
// a game manager with small inline tuning data and its save record in a fresh data folder, a live level, and a
// stand-in for the interface manager registered as the HUD. Tests only.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/characters/CharactersContent.h"
#include "game/characters/IBuffOfferWindow.h"
#include "game/characters/ICharacterHud.h"
#include "game/characters/UIHealthBar.h"
#include "game/flow/FlowContent.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ICharacterInput.h"
#include "save/SaveData.h"
#include "save/manager/SaveManagerContent.h"

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <optional>
#include <string>
#include <vector>

namespace game {

// An input source whose vector the test sets.
class FixedInput final : public ICharacterInput {
public:
    engine::Vector2 m_vector {0.f, 0.f};
    engine::Vector2 GetInputVector() const override { return m_vector; }
};

class FakeOfferWindow final : public engine::Component, public IBuffOfferWindow {
public:
    bool m_open = true;
    BuffType m_type = BuffType::Count;
    BuffData m_grant;
    std::string m_placement;
    std::function<void()> m_onGranted;
    bool IsOpenAndEnabled() const override { return m_open; }
    void Hide() override { m_open = false; }
};

// The interface manager as the characters see it: registered as the HUD once created; SetPresent takes it out
// and puts it back.
class FakeHud final : public engine::Component, public ICharacterHud {
public:
    UIJoystick* m_joystick = nullptr;
    int m_popupWindowCount = 0;
    UIHealthBar* m_bar = nullptr;   // what AddHealthBar hands out, bound to the character
    std::vector<CharacterStatus*> m_barsRequested;
    engine::Event<> m_init;

    void Awake() override { Register(*this); }
    void OnDestroy() override { Unregister(*this); }
    void SetPresent(bool present) { present ? Register(*this) : Unregister(*this); }

    UIJoystick* Joystick() const override { return m_joystick; }
    int PopupWindowCount() const override { return m_popupWindowCount; }
    UIHealthBar* AddHealthBar(CharacterStatus& character) override {
        m_barsRequested.push_back(&character);
        if (m_bar) m_bar->Bind(character);
        return m_bar;
    }
    engine::Event<>& InitEvent() override { return m_init; }
    int m_deathWindowsOpened = 0;
    void OpenDeathWindow() override { ++m_deathWindowsOpened; }
    // The farm tool bar: the tools of the open bar, or none.
    std::optional<std::vector<FarmToolType>> m_toolBar;
    int m_toolBarsShown = 0;
    void ShowToolSelection(const std::vector<FarmToolType>& toolTypes) override {
        m_toolBar = toolTypes;
        ++m_toolBarsShown;
    }
    void CloseToolSelection() override { m_toolBar.reset(); }
    bool HasToolSelection() const override { return m_toolBar.has_value(); }

    // One offer window at a time, as the game's manager keeps it.
    FakeOfferWindow* m_offer = nullptr;
    int m_offersOpened = 0;
    IBuffOfferWindow* OpenGetBuffWindow(BuffType type, const BuffData& grant, const std::string& placement,
                                        std::function<void()> onGranted) override {
        if (m_offer && m_offer->m_open) return nullptr;
        m_offer = &GetWorld().CreateGameObject("Offer").AddComponent<FakeOfferWindow>();
        m_offer->m_type = type;
        m_offer->m_grant = grant;
        m_offer->m_placement = placement;
        m_offer->m_onGranted = std::move(onGranted);
        ++m_offersOpened;
        return m_offer;
    }
};

class CharacterTestWorld : public engine::TestWorld {
protected:
    static constexpr float kStep = 0.02f;

    CharacterTestWorld() : TestWorld(engine::EngineOptions{true, kStep, kStep, 1}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowmere-characters-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_dataDir = pattern;
        engine::Engine& engine = GetEngine();
        engine::PlatformOptions platform;
        platform.dataDir = m_dataDir;
        engine.AddSystem(std::make_unique<engine::Platform>(platform));
        m_input = &engine.AddSystem(std::make_unique<engine::Input>());
        m_ui = &engine.AddSystem(std::make_unique<engine::UISystem>());
        m_physics = &engine.AddSystem(std::make_unique<engine::PhysicsSystem>(engine));
        engine.AddSystem(std::make_unique<engine::AnimationSystem>());
        engine::RegisterPhysicsComponents(Content().Components());
        engine::RegisterAnimationComponents(Content().Components());
        engine::RegisterAnimationDataTypes(Content());
        engine::RegisterRenderContent(Content());
        engine::RegisterUIContent(Content());
        RegisterFlowContent(Content());
        RegisterSaveManagerContent(Content());
        RegisterCharactersContent(Content());
        Content().Components().Register<FixedInput>("FixedInput");
        engine::Layers::SetName(8, "Ground");
        engine::Layers::SetName(9, "Player");

        StartGame();
        Record().m_buffs = List<std::optional<BuffData>> {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        Record().m_statLevels = List<int> {0, 0, 0, 0, 0};
        m_hud = &Create("Hud").AddComponent<FakeHud>();
        StartLevel();
    }
    ~CharacterTestWorld() override {
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir);
    }

    // A new live level. The player (an object tagged "Player") moves below it first, so the level finds it.
    void StartLevel(engine::GameObject* player = nullptr) {
        if (player) player->GetTransform().SetParent(nullptr);
        RemoveLevel();
        m_levelObject = &Create("Level");
        if (player) player->GetTransform().SetParent(&m_levelObject->GetTransform());
        m_levelObject->AddComponent<LevelManager>();
    }
    // No live level from now on (everything below the level goes with it).
    void RemoveLevel() {
        if (m_levelObject) GetWorld().DestroyImmediate(*m_levelObject);
        m_levelObject = nullptr;
    }
    LevelManager& Level() { return *LevelManager::Instance(); }
    SaveData& Record() { return *GameManager::SaveRecord(); }

    // Frames until the predicate holds; how many it took, or -1.
    int FramesUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (predicate()) return i;
            Frames(1);
        }
        return -1;
    }

    void Script(std::unique_ptr<engine::ScriptedInputSource> script) { m_input->SetSource(std::move(script)); }

    engine::Input* m_input = nullptr;
    engine::UISystem* m_ui = nullptr;
    engine::PhysicsSystem* m_physics = nullptr;
    engine::GameObject* m_levelObject = nullptr;
    FakeHud* m_hud = nullptr;

private:
    // The game manager with three rows of player stats (row k: stats at upgrade level k) and a 0.4 s shake of the
    // camera when the player is hit.
    void StartGame() {
        for (const char* kind : {"Wood", "Stone", "Gold", "GoldBar"}) {
            AddContent(std::string("loot/") + kind, std::string(R"({"object": {"name": ")") + kind + R"("}})");
        }
        AddContent("tuning", R"({"data": "GameManagerData", "values": {
            "m_playerStatsByLevel": [
                {"movementSpeed": 1, "lootValue": 0, "maxHealth": 100, "strength": 10, "lootCapacity": 20},
                {"movementSpeed": 1.5, "lootValue": 2, "maxHealth": 150, "strength": 20, "lootCapacity": 40},
                {"movementSpeed": 2, "lootValue": 4, "maxHealth": 200, "strength": 30, "lootCapacity": 60}],
            "m_playerUpgradeCostByLevel": [0, 5, 10], "m_playerLevelCount": 1,
            "m_screenShakePlayerTakeDamage": {"duration": 0.4, "amount": 0.5, "shakeDeltaTime": 0.1,
                                              "lerpSpeedDuringShake": 30, "lerpSpeedBack": 30},
            "m_mainLevelDataArray": [{"mainBuildingUUID": "hall0"}],
            "m_lootPrefabsByType": ["loot/Wood", "loot/Stone", "loot/Gold", "loot/GoldBar"],
            "m_lootIconsByType": ["ui/circle", "ui/circle", "ui/circle", "ui/circle"],
            "m_buffChances": [0, 0, 0, 0], "m_buffNames": ["a", "b", "c", "d"]}})");
        AddContent("game", R"({"object": {"name": "Game", "components": [{"type": "GameManager", "m_data": "tuning"}]}})");
        engine::Instantiate(*Content().FindTemplate("game"));
    }

    std::filesystem::path m_dataDir;
};

}  // namespace game
