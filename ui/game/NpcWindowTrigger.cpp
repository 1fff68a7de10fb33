/*
 * Opens and closes an NPC window as a collider enters and leaves the zone, and lends the camera to
 * the NPC meanwhile. Awake reads the window's kind from the template, OnTriggerEnter opens and
 * fills the window, and LockCamera then stops the player and stores a facing that Update reapplies
 * each frame. Leaving the zone, the window starting to close and the zone being disabled all lead
 * to ResetCamera, so m_cameraLocked tells whether this zone still holds the camera.
 */
#include "ui/game/NpcWindowTrigger.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"   // completes the type CameraMovement.h returns inline
#include "game/characters/CharacterTransform.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ICharacterMovement.h"
#include "ui/game/UISkinUnlock.h"
#include "game/shared/UILayer.h"
#include "ui/framework/UITemplateCheck.h"
#include "ui/framework/UIWindow.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/INpcWindow.h"
#include "ui/game/UINpcLootConverter.h"
#include "ui/game/UINpcLootMiner.h"

namespace game {

namespace {

// Looks under the level's own object first and searches the whole world only when there is no
// level or it has no camera below it.
CameraMovement* NpcZoneCamera() {
    if (LevelManager* level = LevelManager::Instance()) {
        if (auto* camera = level->GetGameObject().GetComponentInChildren<CameraMovement>()) return camera;
    }
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<CameraMovement>() : nullptr;
}

engine::GameObject* NpcZonePlayer() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->Player() : nullptr;
}

void SetPlayerMovementEnabled(bool enabled) {
    engine::GameObject* player = NpcZonePlayer();
    if (auto* movement = player ? player->GetComponentInChildren<ICharacterMovement>(true) : nullptr) {
        movement->SetMovementEnabled(enabled);
    }
}

}  // namespace

void NpcWindowTrigger::Describe(engine::Fields<NpcWindowTrigger>& f) {
    f("m_windowPrefab", &NpcWindowTrigger::m_windowPrefab)("m_lootConverterParam", &NpcWindowTrigger::m_lootConverterParam)(
        "m_lootMinerParam", &NpcWindowTrigger::m_lootMinerParam)("m_cameraTarget", &NpcWindowTrigger::m_cameraTarget)(
        "m_cameraSmoothTime", &NpcWindowTrigger::m_cameraSmoothTime);
}

void NpcWindowTrigger::Link(engine::DecodeContext& context) {
    // The kind is worked out from the template here because m_windowType is not set until Awake.
    // Other windows do not use the converter values, so those are left unchecked.
    if (WindowTypeOf(m_windowPrefab.Get()) != NpcWindowType::LootConverter) return;
    engine::DecodeContext::Scope scope(context, "m_lootConverterParam");
    if (m_lootConverterParam.m_inputLootCount <= 0) context.Fail("m_inputLootCount (one batch) must be above zero");
    // An output of 0 is accepted, unlike an input of 0.
    if (m_lootConverterParam.m_outputLootCount < 0) context.Fail("m_outputLootCount must not be below zero");
}

NpcWindowType NpcWindowTrigger::WindowTypeOf(const engine::Template* windowTemplate) {
    if (!windowTemplate) return NpcWindowType::None;
    // Asks the component on the template's root node for its kind, so no window has to be opened
    // to learn it.
    const INpcWindow* window = UITemplateCheck::FindOnNode<INpcWindow>(*windowTemplate, 0);
    return window ? window->GetNpcWindowType() : NpcWindowType::None;
}

UIWindow* NpcWindowTrigger::Window() const { return m_window.Get(); }

void NpcWindowTrigger::Awake() { m_windowType = WindowTypeOf(m_windowPrefab.Get()); }

UIElement* NpcWindowTrigger::OpenWindow() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui) return nullptr;
    switch (m_windowType) {
    case NpcWindowType::LootConverter:
    case NpcWindowType::LootMiner:
    case NpcWindowType::PlayerUpgrade:
        return ui->ActivateUniqueUIElement(m_windowPrefab, UILifeTime::CurrentScene, false,
                                           LayerNumber(UILayer::Default));
    case NpcWindowType::SkinSelection:
        // Here the template supplies only the kind; GameUIManager decides which window is opened.
        return ui->OpenSkinSelectionWindow();
    case NpcWindowType::None: break;
    }
    return nullptr;
}

void NpcWindowTrigger::OnTriggerEnter(engine::Collider&) {
    // A null result, whether from a missing GameUIManager or a kind of None, stays null through
    // the cast, and the zone then leaves camera and player alone.
    UIWindow* window = dynamic_cast<UIWindow*>(OpenWindow());
    if (!window) return;
    m_window = window;
    if (auto* converter = dynamic_cast<UINpcLootConverter*>(window)) converter->Enable(m_lootConverterParam);
    if (auto* miner = dynamic_cast<UINpcLootMiner*>(window)) miner->Enable(m_lootMinerParam);
    // Covers a window closed by other means than walking out. The handler drops its own
    // subscription, so it serves one visit, and the next entry subscribes anew.
    m_startClose = window->OnStartClose.Subscribe([this] {
        ResetCamera();
        m_startClose = {};
    });
    if (m_cameraTarget) LockCamera();
}

void NpcWindowTrigger::LockCamera() {
    // OnTriggerEnter has checked that the target is there; this method relies on it.
    engine::GameObject& target = *m_cameraTarget.Get();
    if (CameraMovement* camera = NpcZoneCamera()) camera->SetTarget(target, m_cameraSmoothTime);
    SetPlayerMovementEnabled(false);
    engine::Vector3 look = target.GetTransform().Position() - GetTransform().Position();
    // Dropping the height keeps the player upright: a target 3 across, 2 up and 4 ahead gives (3,
    // 0, 4), whose squared length 25 is far above the limit. The limit of 1e-6 is a distance of
    // 0.001 squared.
    look.y = 0.f;
    // Straight above or below the zone there is no horizontal direction: the player keeps its facing.
    engine::GameObject* player = NpcZonePlayer();
    // Kept in a Ref so that Update need not search for it each frame and skips the turn once it is
    // gone.
    m_playerTrans = player ? player->GetComponentInChildren<CharacterTransform>(true) : nullptr;
    if (CharacterTransform* trans = m_playerTrans.Get()) {
        m_playerTargetRotation = engine::SqrMagnitude(look) > 1e-6f ? engine::LookRotation(look, engine::Vectors::Up)
                                                                    : trans->TargetRotation();
    }
    m_cameraLocked = true;
}

void NpcWindowTrigger::Update() {
    if (!m_cameraLocked) return;
    // The player's own movement would turn it back toward its travel; it is stopped, so this holds.
    if (CharacterTransform* trans = m_playerTrans.Get()) trans->SetTargetRotation(m_playerTargetRotation);
}

void NpcWindowTrigger::OnTriggerExit(engine::Collider&) {
    UIWindow* window = m_window.Get();
    GameUIManager* ui = GameUIManager::Instance();
    // A window that is inactive or already closing is left alone, so it is not closed twice.
    if (window && ui && window->GetGameObject().ActiveSelf() && !window->IsClosing()) ui->CloseUIElement(window);
    // May follow a reset already made by the close handler; repeating it sets the same camera
    // target and movement state again.
    ResetCamera();
}

void NpcWindowTrigger::ResetCamera() {
    // Without a camera target LockCamera is never called, so there is nothing to give back.
    if (!m_cameraTarget) return;
    if (CameraMovement* camera = NpcZoneCamera()) camera->SetTargetToPlayer();
    SetPlayerMovementEnabled(true);
    m_cameraLocked = false;
}

void NpcWindowTrigger::OnDisable() {
    // A zone that leaves with the level must not keep the player frozen.
    m_startClose = {};
    // The lock is tested here because ResetCamera checks only for a target; without the test,
    // disabling an idle zone would pull the camera back and free the player while something else
    // might be holding them.
    if (m_cameraLocked) ResetCamera();
}

}  // namespace game
