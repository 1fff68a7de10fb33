#pragma once
// The game's window manager: the framework's window manager with the game's windows. It is the start-up's consent
// gate and window manager for the game flow, and the characters' HUD (registered as ICharacterHud's instance). Its initialisation runs the consent
// flow, shows the HUD and raises OnInit, and it shows the loading screen around level switches and flies loot icons
// to their HUD counters. A player level with a tuned chest room opens that room, one room at a time.

#include "core/IEventListener.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "core/Timer.h"
#include "engine/time/Event.h"
#include "game/characters/ICharacterHud.h"
#include "game/economy/IBuildingWindowHost.h"
#include "game/flow/UIContracts.h"
#include "game/shared/LootType.h"
#include "game/shared/Reward.h"
#include "ui/framework/UIManager.h"

#include <vector>

namespace engine {
class Template;
}

namespace game {

struct ChestRoomData;
class HUD;
class UIChestRoom;
class UIGetBuff;
class UILootFlyer;
class UINpcBuilding;
class UISkinPopup;
class UISkinUnlock;
class UIFarmToolSelection;

class GameUIManager final : public UIManager,
                            public IConsentGate,
                            public IWindowManager,
                            public ICharacterHud,
                            public IBuildingWindowHost,
                            public IEventListener {
public:
    static void Describe(engine::Fields<GameUIManager>& f);
    engine::AssetRef<engine::Template> m_hudPrefab;
    engine::AssetRef<engine::Template> m_healthBarPrefab;
    engine::AssetRef<engine::Template> m_loadingScreenPrefab;
    engine::AssetRef<engine::Template> m_lootFlyerPrefab;
    engine::AssetRef<engine::Template> m_getBuffWindowPrefab;   // the buff pick-up's offer (UIGetBuff)
    engine::AssetRef<engine::Template> m_deathPrefab;          // the death window (UIDeath)
    engine::AssetRef<engine::Template> m_winScreenPrefab;
    engine::AssetRef<engine::Template> m_npcBuildingWindowPrefab;   // the building window (UINpcBuilding)
    engine::AssetRef<engine::Template> m_skinSelectionPrefab;   // the skin window (UISkinUnlock): HUD button, NPC zones
    engine::AssetRef<engine::Template> m_skinPopupPrefab;       // the skin offer (UISkinPopup)
    engine::AssetRef<engine::Template> m_idleGoldPrefab;        // the idle-gold offer (UIIdleGold)
    engine::AssetRef<engine::Template> m_chestRoomPrefab;       // UIChestRoom
    engine::AssetRef<engine::Template> m_rewardReceivedPrefab;  // UIRewardReceived
    engine::AssetRef<engine::Template> m_farmToolSelectionPrefab;   // the farm tool bar (UIFarmToolSelection)

    static GameUIManager* Instance();
    // Raised once the HUD exists.
    static engine::Event<>& OnInit();

    HUD* Hud() const;

    // A loot icon flying from a world position to the counter of its kind.
    void SpawnLootFlyer(LootType lootType, const engine::Vector3& worldPos);

    // IConsentGate: the game manager's start-up hands over the save record and the layers.
    using UIManager::Init;
    void Init(IPrivacyPolicySaveData& saveData, const UILayers& layers, bool isNewInstall) override;
    bool IsPrivacyPolicyDone() const override { return UIManager::IsPrivacyPolicyDone(); }
    bool IsPrivacyPolicyWindowActive() const override { return UIManager::IsPrivacyPolicyWindowActive(); }

    // IWindowManager.
    using UIManager::CloseAllUIElements;
    void CloseAllUIElements(int layer, const engine::Component* ignore) override;
    void OpenNewWorldWindow(const engine::Template& windowTemplate, int worldIndex) override;

    // ICharacterHud.
    UIJoystick* Joystick() const override;
    int PopupWindowCount() const override { return UIManager::PopupWindowCount(); }
    UIHealthBar* AddHealthBar(CharacterStatus& character) override;
    engine::Event<>& InitEvent() override { return OnInit(); }
    IBuffOfferWindow* OpenGetBuffWindow(BuffType type, const BuffData& grant, const std::string& placement,
                                        std::function<void()> onGranted) override;
    void HideGetBuffWindow();
    UIGetBuff* GetBuffWindow() const;
    void OpenDeathWindow() override;
    void ShowToolSelection(const std::vector<FarmToolType>& toolTypes) override;
    void CloseToolSelection() override;
    bool HasToolSelection() const override;
    UIFarmToolSelection* ToolSelection() const;

    // IBuildingWindowHost.
    UIElement* OpenNpcBuildingWindow(BuildingTrigger& building) override;
    // The building window while it is open, else null.
    UINpcBuilding* NpcBuildingWindow() const;
    // The skin window, activated and enabled; null without its template.
    UISkinUnlock* OpenSkinSelectionWindow();
    // The offer of the named skin; null when one is already open, the name is unknown or the skin is unlocked.
    UISkinPopup* OpenSkinPopupWindow(const std::string& skinName);

    const Timer& WinScreenTimer() const { return m_winScreenTimer; }

    // The chest room with a room's rewards; a room due while another is open waits until that one has closed.
    void OpenChestRoom(const ChestRoomData& room);
    // The open chest room, else null.
    UIChestRoom* ChestRoom() const;
    void OpenRewardReceivedWindow(const Reward& reward);
    // A level-up opens the chest room tuned for the level reached.
    void OnEvent(const BaseEvent& event) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Flyers made while the game starts and reused, enough for the busiest burst of pick-ups (a flight lasts
    // under a second); past that each extra one is made and destroyed as it goes.
    static constexpr int kLootFlyerPoolSize = 24;

private:
    void OnSwitchLevelStart();
    void OfferSkinPopups();
    void OnSwitchLevelEnd();
    void FillLootFlyerPool();
    void BuildLoadingScreen();
    UILootFlyer* TakeLootFlyer();
    void OpenNextChestRoom();
    bool IsChestRoomShown() const;

    engine::Ref<HUD> m_hud;
    engine::Ref<UIElement> m_loadingScreen;
    engine::Ref<UIGetBuff> m_getBuffWindow;
    engine::Ref<UINpcBuilding> m_npcBuildingWindow;
    engine::Ref<UISkinPopup> m_skinPopup;
    engine::Ref<UIFarmToolSelection> m_playerToolSelection;
    // Rows of m_skinPopupTimes that can never open again this run: seen, or their skin unlocked or unknown
    // (unlocks only grow), so the walk each frame skips them without comparing names.
    std::vector<bool> m_skinPopupRowsDone;
    engine::Subscription m_switchStart;
    engine::Subscription m_switchEnd;
    engine::Subscription m_lootFlyerRequested;
    engine::Subscription m_levelCompleted;
    Timer m_winScreenTimer;   // unscaled: from a won level to its win screen
    std::vector<engine::Ref<UILootFlyer>> m_lootFlyers;   // inactive while free
    engine::Ref<UIChestRoom> m_chestRoom;
    std::vector<const ChestRoomData*> m_chestRoomsDue;    // tuning entries waiting for the open room to close
    bool m_listening = false;
};

}  // namespace game
