#pragma once
// Test fixture for the character components: a headless engine with input, UI, physics and animation, one
// physics step per frame (0.02 s), the character components nameable in content, and a stand-in for the running
// game behind CharacterServices (tuning, save record, level, HUD) that each test may change. Tests only.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/characters/CharacterServices.h"
#include "game/characters/CharactersContent.h"
#include "game/characters/UIHealthBar.h"
#include "game/shared/ICharacterInput.h"
#include "save/SaveData.h"

#include <memory>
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

class FakeHud final : public ICharacterHud {
public:
    UIJoystick* m_joystick = nullptr;
    int m_popupWindowCount = 0;
    UIHealthBar* m_bar = nullptr;   // what AddHealthBar hands out, bound to the character
    std::vector<CharacterStatus*> m_barsRequested;
    engine::Event<> m_init;

    UIJoystick* Joystick() const override { return m_joystick; }
    int PopupWindowCount() const override { return m_popupWindowCount; }
    UIHealthBar* AddHealthBar(CharacterStatus& character) override {
        m_barsRequested.push_back(&character);
        if (m_bar) m_bar->Bind(character);
        return m_bar;
    }
    engine::Event<>& InitEvent() override { return m_init; }

    // One offer window at a time, as the game's manager keeps it.
    engine::World* m_world = nullptr;
    FakeOfferWindow* m_offer = nullptr;
    int m_offersOpened = 0;
    IBuffOfferWindow* OpenGetBuffWindow(BuffType type, const BuffData& grant, const std::string& placement,
                                        std::function<void()> onGranted) override {
        if (m_offer && m_offer->m_open) return nullptr;
        m_offer = &m_world->CreateGameObject("Offer").AddComponent<FakeOfferWindow>();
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
        engine::Engine& engine = GetEngine();
        m_input = &engine.AddSystem(std::make_unique<engine::Input>());
        m_ui = &engine.AddSystem(std::make_unique<engine::UISystem>());
        m_physics = &engine.AddSystem(std::make_unique<engine::PhysicsSystem>(engine));
        engine.AddSystem(std::make_unique<engine::AnimationSystem>());
        engine::RegisterPhysicsComponents(Content().Components());
        engine::RegisterAnimationComponents(Content().Components());
        engine::RegisterAnimationDataTypes(Content());
        engine::RegisterRenderContent(Content());
        engine::RegisterUIContent(Content());
        RegisterCharactersContent(Content());
        Content().Components().Register<FixedInput>("FixedInput");
        engine::Layers::SetName(8, "Ground");
        engine::Layers::SetName(9, "Player");

        m_record.m_buffs = List<std::optional<BuffData>> {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        m_record.m_statLevels = List<int> {0, 0, 0, 0, 0};
        m_statsTable = {Stats{1.f, 0, 100, 10, 20}, Stats{1.5f, 2, 150, 20, 40}, Stats{2.f, 4, 200, 30, 60}};
        m_tuning.playerStatsByLevel = &m_statsTable;
        m_level.resources = &m_resources;
        m_level.enemies = &m_enemies;
        m_hud.m_world = &GetWorld();
        UseGame(true);
    }

    // Wires the stand-in game behind CharacterServices, or leaves every source unset.
    void UseGame(bool present) {
        if (!present) {
            CharacterServices::SetSources({});
            return;
        }
        CharacterServices::SetSources({
            .tuning = [this] { return std::optional<CharacterTuning>(m_tuning); },
            .saveRecord = [this] { return &m_record; },
            .level = [this] { return m_hasLevel ? std::optional<CharacterLevel>(m_level) : std::nullopt; },
            .hud = [this]() -> ICharacterHud* { return m_hasHud ? &m_hud : nullptr; },
        });
    }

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

    SaveData m_record;
    std::vector<Stats> m_statsTable;
    CharacterTuning m_tuning;
    CharacterLevel m_level;
    bool m_hasLevel = true;
    std::vector<engine::Ref<engine::Component>> m_resources;
    std::vector<engine::Ref<engine::Component>> m_enemies;
    FakeHud m_hud;
    bool m_hasHud = true;
};

}  // namespace game
