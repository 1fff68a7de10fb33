/*
 * Opens and tracks the game's windows and turns game events into them: a level-up queues chest
 * rooms, a completed level starts the delay before the win screen, a loot request launches a flyer
 * and a level switch brings up the loading screen. Awake registers the manager and subscribes,
 * Init builds the HUD, the flyer pool and the hidden loading screen, and Update handles what has
 * to wait. Windows are kept as engine::Ref and looked up again at each use, because they can be
 * destroyed in between. Openers cast the new element to its window type and fill it only when the
 * cast succeeds.
 */
#include "ui/game/GameUIManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "game/characters/CharacterStatus.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/UIHealthBar.h"
#include "game/economy/LootHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "sdk/SdkServices.h"
#include "ui/game/HUD.h"
#include "ui/game/UIFarmToolSelection.h"
#include "game/skins/SkinSystem.h"
#include "ui/game/UIChestRoom.h"
#include "ui/game/UIGetBuff.h"
#include "ui/game/UILootFlyer.h"
#include "ui/game/UINewWorldUnlocked.h"
#include "ui/game/UINpcBuilding.h"
#include "ui/game/UISkinPopup.h"
#include "ui/game/UISkinUnlock.h"
#include "ui/game/UIRewardDisplay.h"
#include "ui/game/UIRewardReceived.h"

#include <vector>

namespace game {

namespace {

// A function-local static is built on first use, so the order in which static objects of other
// units are built does not matter.
engine::Ref<GameUIManager>& CurrentUIManager() {
    static engine::Ref<GameUIManager> instance;
    return instance;
}

// Vector sprites are drawn into pixels the first time they show. The reward windows' own pictures are drawn while
// the game starts, so that a level-up in the middle of play does not pay for them (over a millisecond for the
// chest room's).
void DrawSpritesOf(const engine::AssetRef<engine::Template>& source) {
    if (!source) return;
    for (const engine::TemplateNode& node : source->Nodes()) {
        for (const engine::TemplateComponent& component : node.components) {
            if (const auto* image = dynamic_cast<const engine::Image*>(component.prototype.get()); image && image->m_sprite) {
                // The result is dropped: the call is made because it draws the pixels.
                image->m_sprite->Texture();
            }
        }
    }
}

// The skins the chest rooms give show their icons on a chest; those are drawn while the game starts as well.
void DrawChestSkinIcons() {
    const GameManagerData* data = GameManager::Data();
    if (!data) return;
    for (const ChestRoomData& room : data->m_chestRooms) {
        for (const Reward& reward : room.chestRewards) {
            if (reward.rewardType != RewardType::Skin) continue;
            // Two things can be absent, the entry for the skin and the sprite inside it, hence the
            // double test.
            if (const engine::AssetRef<engine::Sprite>* icon = UIRewardDisplay::SkinIcon(reward.skinName); icon && *icon) {
                (*icon)->Texture();
            }
        }
    }
}

}  // namespace

// The inherited UIManager fields are listed here next to the class's own, through pointers to the
// base members.
void GameUIManager::Describe(engine::Fields<GameUIManager>& f) {
    f("m_consentWindowPrefab", &UIManager::m_consentWindowPrefab)(
        "m_privacyPolicyPrefab", &UIManager::m_privacyPolicyPrefab)(
        "m_privacyPolicyBannerPrefab", &UIManager::m_privacyPolicyBannerPrefab)(
        "m_blackBackgroundPrefab", &UIManager::m_blackBackgroundPrefab)("m_safeAreaChild", &UIManager::m_safeAreaChild);
    f("m_hudPrefab", &GameUIManager::m_hudPrefab)("m_healthBarPrefab", &GameUIManager::m_healthBarPrefab)(
        "m_loadingScreenPrefab", &GameUIManager::m_loadingScreenPrefab)(
        "m_lootFlyerPrefab", &GameUIManager::m_lootFlyerPrefab)("m_getBuffWindowPrefab", &GameUIManager::m_getBuffWindowPrefab)(
        "m_deathPrefab", &GameUIManager::m_deathPrefab)(
        "m_winScreenPrefab", &GameUIManager::m_winScreenPrefab)(
        "m_npcBuildingWindowPrefab", &GameUIManager::m_npcBuildingWindowPrefab)(
        "m_skinSelectionPrefab", &GameUIManager::m_skinSelectionPrefab)("m_idleGoldPrefab", &GameUIManager::m_idleGoldPrefab)(
        "m_chestRoomPrefab", &GameUIManager::m_chestRoomPrefab)(
        "m_rewardReceivedPrefab", &GameUIManager::m_rewardReceivedPrefab)("m_skinPopupPrefab", &GameUIManager::m_skinPopupPrefab)(
        "m_farmToolSelectionPrefab", &GameUIManager::m_farmToolSelectionPrefab);
}

// Null before the first Awake and again once the current manager is destroyed, so callers have to
// test it.
GameUIManager* GameUIManager::Instance() { return CurrentUIManager().Get(); }

// Static, so others can subscribe before a manager exists.
engine::Event<>& GameUIManager::OnInit() {
    static engine::Event<> event;
    return event;
}

HUD* GameUIManager::Hud() const { return m_hud.Get(); }

void GameUIManager::Awake() {
    UIManager::Awake();
    // The manager that awakes last becomes the current one.
    CurrentUIManager() = this;
    ICharacterHud::Register(*this);
    IBuildingWindowHost::Register(*this);
    // The callbacks capture this, so their subscriptions are kept in members and not in locals.
    m_switchStart = GameManager::OnSwitchLevelStart().Subscribe([this](LevelType, int) { OnSwitchLevelStart(); });
    m_switchEnd = GameManager::OnSwitchLevelEnd().Subscribe([this](LevelType, int) { OnSwitchLevelEnd(); });
    m_lootFlyerRequested = LootHolder::OnLootFlyerRequested().Subscribe(
        [this](LootType type, int, const engine::Vector3& position) { SpawnLootFlyer(type, position); });
}

void GameUIManager::OnDestroy() {
    // Another manager may have awoken before this one is destroyed; clearing the slot without the
    // test would wipe out the newer one.
    if (CurrentUIManager().Get() == this) CurrentUIManager().Reset();
    // The listener is added in Init, so a manager that was never initialised has none to remove.
    if (m_listening) EventManager::RemoveListener(this, Event_PlayerLevelUp::ID);
    ICharacterHud::Unregister(*this);
    IBuildingWindowHost::Unregister(*this);
    UIManager::OnDestroy();
}

void GameUIManager::Init(IPrivacyPolicySaveData& saveData, const UILayers& layers, bool /*isNewInstall*/) {
    // Decided before the base Init, so that the setting is already in force when that runs.
    if (const sdk::SdkServices* services = sdk::SdkServices::Find(); services && services->HasScriptedConsentDialog()) {
        SetAttachConsentDialog(false);
    }
    UIManager::Init(&saveData, layers.messageBox, layers.popupWindow, layers.blackBackground, layers.debugUI,
                    layers.privacyPolicy);
    // Only starts the countdown; Update opens the window when it has run out. Without tuning data
    // the delay is 0.
    m_levelCompleted = LevelManager::OnLevelCompleted().Subscribe([this](LevelType, int) {
        const GameManagerData* data = GameManager::Data();
        m_winScreenTimer.Start(data ? data->m_winScreenDelay : 0.f);
    });
    UIElement* hud = ActivateUniqueUIElement(m_hudPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::HUD));
    // With a template of another kind the element stays up but m_hud is null: Joystick then
    // returns null and loot flyers are not launched.
    m_hud = dynamic_cast<HUD*>(hud);
    if (hud && !m_hud) engine::Log::Error("GameUIManager: the HUD template has no HUD element");
    FillLootFlyerPool();
    BuildLoadingScreen();
    DrawSpritesOf(m_chestRoomPrefab);
    DrawSpritesOf(m_rewardReceivedPrefab);
    DrawChestSkinIcons();
    // Raised after the HUD, the flyer pool and the loading screen are built, so a subscriber can
    // already use them.
    OnInit()();
    // The flag keeps a second Init from adding the listener twice.
    if (!m_listening) EventManager::AddListener(this, Event_PlayerLevelUp::ID);
    m_listening = true;
}

void GameUIManager::Update() {
    UIManager::Update();
    OfferSkinPopups();
    // Takes one room from the queue once the previous one is no longer active.
    if (!m_chestRoomsDue.empty() && !IsChestRoomShown()) OpenNextChestRoom();
    // The win screen countdown has to stay last: this return leaves the method whenever the timer
    // is not running, so a step added below it would be skipped on those frames.
    if (m_winScreenTimer.State() != TimerState::Running) return;
    // Unscaled time keeps the countdown going when the game is slowed or paused through its time
    // scale.
    m_winScreenTimer.UpdateUnscaled();
    if (!m_winScreenTimer.Elapsed()) return;
    // Stopped before the window opens, otherwise each later frame would open it again.
    m_winScreenTimer.Stop();
    if (m_winScreenPrefab) ActivateUniqueUIElement(m_winScreenPrefab, UILifeTime::Permanent, false, PopupWindowLayer());
}

void GameUIManager::OnEvent(const BaseEvent& event) {
    const auto* levelUp = event.As<Event_PlayerLevelUp>();
    const GameManagerData* data = GameManager::Data();
    if (!levelUp || !data) return;
    for (const ChestRoomData& room : data->m_chestRooms) {
        // The event's level is one lower than the number in the room data: newLevel 4 opens the
        // room with playerLevel 5. When several rooms match, they are queued in data order.
        if (room.playerLevel == levelUp->newLevel + 1) OpenChestRoom(room);
    }
}

void GameUIManager::OpenChestRoom(const ChestRoomData& room) {
    // The queue holds pointers into the tuning data, so m_chestRooms must not be changed or
    // reallocated while a room waits.
    m_chestRoomsDue.push_back(&room);
    if (!IsChestRoomShown()) OpenNextChestRoom();
}

// The queue must not be empty, as front() on an empty vector is undefined; both callers see to
// that.
void GameUIManager::OpenNextChestRoom() {
    const ChestRoomData* room = m_chestRoomsDue.front();
    // Taken out before the prefab is tested. Without a prefab the room is dropped, where leaving
    // it in the queue would have Update try it again each frame.
    m_chestRoomsDue.erase(m_chestRoomsDue.begin());
    if (!m_chestRoomPrefab) return;
    m_chestRoom = dynamic_cast<UIChestRoom*>(
        ActivateUniqueUIElement(m_chestRoomPrefab, UILifeTime::Permanent, false, PopupWindowLayer()));
    if (UIChestRoom* window = m_chestRoom.Get()) window->Enable(*room);
    engine::Log::Info("GameUIManager: chest room of player level {} opened", room->playerLevel);
}

// Shown until its closing animation has ended: the next room waits for that.
bool GameUIManager::IsChestRoomShown() const {
    const UIChestRoom* room = m_chestRoom.Get();
    return room && room->GetGameObject().ActiveSelf();
}

// Stricter than IsChestRoomShown: a room playing its closing animation still holds back the queue
// but is no longer handed to callers.
UIChestRoom* GameUIManager::ChestRoom() const {
    UIChestRoom* room = m_chestRoom.Get();
    return room && room->IsActiveAndEnabled() && !room->IsClosing() ? room : nullptr;
}

void GameUIManager::OpenRewardReceivedWindow(const Reward& reward) {
    if (!m_rewardReceivedPrefab) return;
    // Added as a non-unique element, so a second reward gets a window of its own and does not take
    // over the first one's.
    auto* window = dynamic_cast<UIRewardReceived*>(
        AddUIElement(m_rewardReceivedPrefab, UILifeTime::Permanent, false, PopupWindowLayer()));
    if (window) window->Create(reward);
}

UISkinUnlock* GameUIManager::OpenSkinSelectionWindow() {
    if (!m_skinSelectionPrefab) return nullptr;
    auto* window = dynamic_cast<UISkinUnlock*>(
        ActivateUniqueUIElement(m_skinSelectionPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::PopupWindow)));
    if (window) window->Enable();
    return window;
}

// A null result means that no popup was opened; OfferSkinPopups relies on this to leave the offer
// unmarked. Reasons are a popup still open, no prefab or skin system, an unknown name, or a skin
// already unlocked.
UISkinPopup* GameUIManager::OpenSkinPopupWindow(const std::string& skinName) {
    const UISkinPopup* open = m_skinPopup.Get();
    const SkinSystem* skins = SkinSystem::Instance();
    // A popup that is already closing does not count as open, so the next one need not wait for
    // its animation.
    if ((open && open->IsActiveAndEnabled() && !open->IsClosing()) || !m_skinPopupPrefab || !skins) return nullptr;
    const int skin = skins->Table().GetSkinIndexByName(skinName);
    if (skin < 0) {
        engine::Log::Error("Failed to find skin by name: '{}'. Cannot open skin popup window.", skinName);
        return nullptr;
    }
    if (skins->HasUnlockedSkin(skin)) return nullptr;
    auto* popup = dynamic_cast<UISkinPopup*>(
        ActivateUniqueUIElement(m_skinPopupPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::PopupWindow)));
    if (popup) popup->Create(skinName);
    m_skinPopup = popup;
    return popup;
}

// The first row past its play time whose offer opens is marked seen, one offer a frame at most.
void GameUIManager::OfferSkinPopups() {
    const GameManagerData* tuning = GameManager::Data();
    GameManager* game = GameManager::Instance();
    const SkinSystem* skins = SkinSystem::Instance();
    if (!tuning || !game || !skins || tuning->m_skinPopupTimes.empty()) return;
    if (GameManager::CurrentLevel() == nullptr || GameManager::CurrentLevelType() != LevelType::Peaceful) return;
    // An offer waits until the privacy policy is settled and no other popup window is counted, so
    // it does not cover either.
    if (!IsPrivacyPolicyDone() || PopupWindowCount() != 0) return;
    SaveDataManager& save = game->SaveManager();
    const std::vector<SkinPopupTimeData>& rows = tuning->m_skinPopupTimes;
    // When the number of rows changes, all flags start again at false; offers already seen are
    // still skipped through the save data.
    if (m_skinPopupRowsDone.size() != rows.size()) m_skinPopupRowsDone.assign(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Goes on past a row that is not due yet, so the rows need not be sorted by play time.
        if (m_skinPopupRowsDone[i] || rows[i].playTime > save.PlayTime()) continue;
        const int skin = skins->Table().GetSkinIndexByName(rows[i].skinName);
        // Seen offers and owned skins are settled for good, and the flag spares these lookups on
        // later frames.
        if (save.HasSeenSkinPopup(rows[i].skinName) || (skin >= 0 && skins->HasUnlockedSkin(skin))) {
            m_skinPopupRowsDone[i] = true;
            continue;
        }
        if (!OpenSkinPopupWindow(rows[i].skinName)) {
            // An unknown skin can never open, so its row is closed and the error is not logged
            // again each frame. With a known skin the row stays open and is tried again on the
            // next frame.
            if (skin < 0) m_skinPopupRowsDone[i] = true;   // logged once by the opening
            continue;
        }
        // Recorded only now that the popup is really up, so an opening that failed does not use up
        // the offer.
        save.SetHasSeenSkinPopup(rows[i].skinName);
        m_skinPopupRowsDone[i] = true;
        // With rows at 60 and 120 and a play time of 130, the first opens now and the second waits
        // until the popup count is back at 0.
        return;
    }
}

void GameUIManager::CloseAllUIElements(int layer, const engine::Component* ignore) {
    std::vector<UIElement*> keep;
    // The cast gives null for a null pointer and for a component that is not a UIElement; the list
    // then stays empty and nothing is spared. The const_cast is needed because the base takes
    // non-const elements.
    if (auto* element = dynamic_cast<UIElement*>(const_cast<engine::Component*>(ignore))) keep.push_back(element);
    UIManager::CloseAllUIElements(layer, keep);
}

void GameUIManager::OpenNewWorldWindow(const engine::Template& windowTemplate, int worldIndex) {
    auto* window = dynamic_cast<UINewWorldUnlocked*>(
        AddUIElement(windowTemplate, UILifeTime::Permanent, false, PopupWindowLayer()));
    if (!window) return;
    window->Create(worldIndex);
    engine::Log::Info("GameUIManager: new world {} window opened", worldIndex);
}

UIElement* GameUIManager::OpenNpcBuildingWindow(BuildingTrigger& building) {
    if (!m_npcBuildingWindowPrefab) return nullptr;
    auto* window = dynamic_cast<UINpcBuilding*>(ActivateUniqueUIElement(
        m_npcBuildingWindowPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::NpcWindow)));
    // Stored before the null test, so a failed cast also clears the reference to an earlier
    // window.
    m_npcBuildingWindow = window;
    if (window) window->Create(building);
    return window;
}

UINpcBuilding* GameUIManager::NpcBuildingWindow() const {
    UINpcBuilding* window = m_npcBuildingWindow.Get();
    return window && window->IsActiveAndEnabled() ? window : nullptr;
}

UIJoystick* GameUIManager::Joystick() const {
    const HUD* hud = m_hud.Get();
    return hud ? hud->Joystick() : nullptr;
}

// Each call adds another bar, so the caller should ask once per character. The result is null
// without a prefab or when the template holds no UIHealthBar.
UIHealthBar* GameUIManager::AddHealthBar(CharacterStatus& character) {
    if (!m_healthBarPrefab) return nullptr;
    UIElement* element = AddUIElement(m_healthBarPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::HealthBar));
    auto* bar = dynamic_cast<UIHealthBar*>(element);
    if (bar) bar->Bind(character);
    return bar;
}

IBuffOfferWindow* GameUIManager::OpenGetBuffWindow(BuffType type, const BuffData& grant, const std::string& placement,
                                                   std::function<void()> onGranted) {
    const UIGetBuff* open = m_getBuffWindow.Get();
    // One offer at a time: while the window is active a second request is turned down with null,
    // and its onGranted is never called.
    if ((open && open->IsActiveAndEnabled()) || !m_getBuffWindowPrefab) return nullptr;
    UIElement* element =
        ActivateUniqueUIElement(m_getBuffWindowPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::NpcWindow));
    m_getBuffWindow = dynamic_cast<UIGetBuff*>(element);
    UIGetBuff* window = m_getBuffWindow.Get();
    // The callback is moved into the window, so onGranted must not be used after this.
    if (window) window->Enable(type, grant, placement, std::move(onGranted));
    return window;
}

void GameUIManager::HideGetBuffWindow() {
    if (UIGetBuff* window = m_getBuffWindow.Get()) window->Hide();
}

UIGetBuff* GameUIManager::GetBuffWindow() const {
    UIGetBuff* window = m_getBuffWindow.Get();
    return window && window->IsOpenAndEnabled() ? window : nullptr;
}

void GameUIManager::ShowToolSelection(const std::vector<FarmToolType>& toolTypes) {
    // The old bar goes first, even when there is no prefab for a new one, so at most one selection
    // is tracked.
    CloseToolSelection();
    if (!m_farmToolSelectionPrefab) return;
    UIElement* element =
        AddUIElement(m_farmToolSelectionPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::NpcWindow));
    m_playerToolSelection = dynamic_cast<UIFarmToolSelection*>(element);
    if (UIFarmToolSelection* bar = m_playerToolSelection.Get()) bar->Create(toolTypes);
}

void GameUIManager::CloseToolSelection() {
    if (UIFarmToolSelection* bar = m_playerToolSelection.Get()) RemoveUIElement(bar);
    // Cleared at once, because a removed element can live on while its closing animation plays;
    // HasToolSelection would otherwise still say yes.
    m_playerToolSelection.Reset();
}

UIFarmToolSelection* GameUIManager::ToolSelection() const { return m_playerToolSelection.Get(); }

bool GameUIManager::HasToolSelection() const { return m_playerToolSelection.Get() != nullptr; }

void GameUIManager::OpenDeathWindow() {
    if (m_deathPrefab) AddUIElement(m_deathPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::PopupWindow));
}

void GameUIManager::FillLootFlyerPool() {
    // A second Init finds the pool filled and adds nothing.
    if (!m_lootFlyerPrefab || !m_lootFlyers.empty()) return;
    m_lootFlyers.reserve(kLootFlyerPoolSize);
    for (int i = 0; i < kLootFlyerPoolSize; ++i) {
        UIElement* element = AddUIElement(m_lootFlyerPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::Flyer));
        auto* flyer = dynamic_cast<UILootFlyer*>(element);
        if (!flyer) {
            // The template has no flyer, so the element just added is taken away again and filling
            // stops, since further copies would be no different.
            if (element) RemoveUIElement(element);
            return;
        }
        flyer->KeepForReuse();
        // Being inactive is what marks a flyer as free for TakeLootFlyer.
        flyer->GetGameObject().SetActive(false);
        m_lootFlyers.emplace_back(flyer);
    }
}

// A free pooled flyer made active, or a new one when all are flying.
UILootFlyer* GameUIManager::TakeLootFlyer() {
    for (const engine::Ref<UILootFlyer>& pooled : m_lootFlyers) {
        UILootFlyer* flyer = pooled.Get();
        if (!flyer || flyer->GetGameObject().ActiveSelf()) continue;
        // Activated before it is returned, so a second request in the same frame passes over it
        // and takes another one.
        flyer->GetGameObject().SetActive(true);
        return flyer;
    }
    // An extra flyer is neither put in the pool nor kept for reuse, so a burst of loot does not
    // make the pool grow.
    UIElement* element = AddUIElement(m_lootFlyerPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::Flyer));
    return dynamic_cast<UILootFlyer*>(element);
}

void GameUIManager::SpawnLootFlyer(LootType lootType, const engine::Vector3& worldPos) {
    const HUD* hud = m_hud.Get();
    const engine::Camera* camera = engine::Camera::Main();
    // A flight needs a start from the camera and a target in the HUD; without either the request
    // is dropped before a flyer is taken from the pool.
    if (!m_lootFlyerPrefab || !hud || !camera) return;
    UILootFlyer* flyer = TakeLootFlyer();
    if (!flyer) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    static const engine::AssetRef<engine::Sprite> noIcon;
    const GameManagerData* data = GameManager::Data();
    // As an unsigned index a negative enum value becomes very large and fails the size test below,
    // just as a type beyond the icon list does; both fly without an icon.
    const auto kind = static_cast<size_t>(lootType);
    const bool hasIcon = data && kind < data->m_lootIconsByType.size();
    // Only x and y of the screen point are passed on; the depth has no use in the flat UI.
    flyer->Launch({screen.x, screen.y}, hud->GetLootTypeDisplayTransform(lootType),
                  hasIcon ? data->m_lootIconsByType[kind] : noIcon);
}

// Built hidden while the game starts, so that the first level switch only shows it.
void GameUIManager::BuildLoadingScreen() {
    // The lookup by name keeps a second Init from building another screen.
    if (!m_loadingScreenPrefab || GetUIElement(m_loadingScreenPrefab->Name())) return;
    UIElement* screen = AddUIElementInternal(*m_loadingScreenPrefab, UILifeTime::Permanent, nullptr, false,
                                             LayerNumber(UILayer::LoadingScreen), true);
    if (screen) screen->GetGameObject().SetActive(false);
}

void GameUIManager::OnSwitchLevelStart() {
    if (!m_loadingScreenPrefab) return;
    // The reference is kept so that the end of the switch closes this very screen.
    m_loadingScreen =
        ActivateUniqueUIElement(m_loadingScreenPrefab, UILifeTime::Permanent, false, LayerNumber(UILayer::LoadingScreen));
}

void GameUIManager::OnSwitchLevelEnd() {
    // Deactivated and not removed, so the same screen can serve the next switch. An end without a
    // start finds a null reference and does nothing.
    if (UIElement* screen = m_loadingScreen.Get()) DeactivateUIElement(screen);
}

}  // namespace game
