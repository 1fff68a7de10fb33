#pragma once
// Test fixture of the NPC windows: the economy's game and level (physics, loot pools, a player with a loot
// holder) with the input and interface systems, the game's window manager on a canvas (not initialised: no HUD
// and no consent flow), a level camera rig, and the player able to walk and turn. Tests only.

#include "ads/AdsContent.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"
#include "game/characters/CharacterMovement.h"
#include "game/economy/EconomyTestWorld.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UIGameComponents.h"

#include <string>

namespace game::testing {

class NpcZoneTestWorld : public EconomyTestWorld {
protected:
    NpcZoneTestWorld() {
        engine::Engine& engine = GetEngine();
        engine.AddSystem(std::make_unique<engine::Input>());
        m_ui = &engine.AddSystem(std::make_unique<engine::UISystem>());
        RegisterUIFrameworkContent(Content());
        RegisterUIGameContent(Content());
        RegisterAdsContent(Content());
    }

    // The game (StartGame) and the window manager on a 1080 × 1920 canvas.
    GameUIManager& StartGameWithUI(const std::string& tuningExtras = "") {
        StartGame(tuningExtras);
        m_ui->SetScreenSize({1080.f, 1920.f});
        engine::GameObject& canvas = GetWorld().CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GetWorld().DontDestroyOnLoad(canvas);
        return canvas.AddComponent<GameUIManager>();
    }

    // The player as the economy's, able to walk and turn (its movement can be switched off).
    static std::string WalkingPlayerJson(const std::string& position = "[0, 1, 0]") {
        std::string json = PlayerJson(position);
        const std::string anchor = R"({"type": "CharacterStatus"})";
        json.replace(json.find(anchor), anchor.size(), anchor + R"(, {"type": "CharacterMovement"})");
        return json;
    }
    // A level camera rig that follows the player.
    static std::string CameraRigJson() {
        return R"({"name": "CameraRig", "position": [0, 10, -8], "components": [{"type": "CameraMovement"}]})";
    }

    engine::GameObject& LoadNpcLevel(const std::string& children) {
        return LoadLevel(CameraRigJson() + (children.empty() ? "" : ", " + children), WalkingPlayerJson());
    }

    CameraMovement& Camera() { return *Level().GetGameObject().GetComponentInChildren<CameraMovement>(); }
    CharacterMovement& Movement() { return *Player().GetComponent<CharacterMovement>(); }
    GameUIManager& UI() { return *GameUIManager::Instance(); }

    engine::UISystem* m_ui = nullptr;
};

}  // namespace game::testing
