/*
 * Keeps the on-screen display in step with the game by polling, with events used for clicks, the
 * boost ad's result and newly loaded levels. Awake registers the instance and wires the buttons;
 * Start adds the level listener and begins the first wait for a buff offer. Update then reads the
 * current level each frame and passes it to the hint, offer and boost helpers before it sets
 * visibility, the level button and the level text. Last shown values are cached so that unchanged
 * state is not applied again.
 */
#include "ui/game/HUD.h"

#include "ui/game/GameUIManager.h"

#include "ads/GameRewardedAdButton.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterStatus.h"
#include "game/shared/BuffDataCodec.h"
#include "game/characters/PlayerInput.h"
#include "game/characters/UIJoystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/game/LootCountDisplay.h"
#include "ui/game/UIRVGetBuff.h"

namespace game {

namespace {

// Being local to the function, the reference is built on first use, whatever the initialisation
// order of other source files.
engine::Ref<HUD>& CurrentHud() {
    static engine::Ref<HUD> instance;
    return instance;
}

constexpr float kSteeredLength = 0.1f;   // of the player's steering vector (1 = full stick)

}  // namespace

// The search resumes behind the inserted digits, so replaced text is not scanned again. With
// "{0}/{0}" and 12 the first pass gives "12/{0}", the next search starts at 2, finds 3 and gives
// "12/12".
std::string FormatLevelText(const std::string& format, int levelNumber) {
    std::string text = format;
    const std::string number = std::to_string(levelNumber);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size())) {
        text.replace(at, 3, number);
    }
    return text;
}

// The strings are the keys that templates use for these fields, so a renamed key must be renamed
// in the templates too.
void HUD::Describe(engine::Fields<HUD>& f) {
    f("m_parentOfAll", &HUD::m_parentOfAll)("m_textLevel", &HUD::m_textLevel)("m_levelFormat", &HUD::m_levelFormat)(
        "m_joystick", &HUD::m_joystick)("m_objDisableOnFirstInput", &HUD::m_objDisableOnFirstInput)(
        "m_lootCountDisplays", &HUD::m_lootCountDisplays)("m_getBuffRVPrefab", &HUD::m_getBuffRVPrefab)(
        "m_levelSelectionPrefab", &HUD::m_levelSelectionPrefab)("m_buttonLevelSelection", &HUD::m_buttonLevelSelection)(
        "m_buttonSkinSelection", &HUD::m_buttonSkinSelection)(
        "m_rvButtonBoost", &HUD::m_rvButtonBoost)("m_boostBuffs", &HUD::m_boostBuffs);
    f("m_buttonPlayerUpgrade", &HUD::m_buttonPlayerUpgrade)("m_playerUpgradePrefab", &HUD::m_playerUpgradePrefab);
    f("m_buttonSettings", &HUD::m_buttonSettings)("m_settingsPrefab", &HUD::m_settingsPrefab);
}

// Null until a HUD has run Awake and again once that HUD is destroyed, so callers must check it.
HUD* HUD::Instance() { return CurrentHud().Get(); }

UIJoystick* HUD::Joystick() const { return m_joystick.Get(); }

// The reference can still point to an offer that has closed, so being set is not enough and its
// activity is tested too.
UIRVGetBuff* HUD::BuffOffer() const {
    UIRVGetBuff* offer = m_rvGetBuffWindow.Get();
    return offer && offer->IsActiveAndEnabled() ? offer : nullptr;
}

engine::Transform* HUD::GetLootTypeDisplayTransform(LootType lootType) const {
    const int kind = static_cast<int>(lootType);
    // The kind is used directly as an index, so kinds outside the list are turned away first.
    if (kind < 0 || kind >= static_cast<int>(m_lootCountDisplays.size())) return nullptr;
    const LootCountDisplay* row = m_lootCountDisplays[kind].Get();
    return row ? row->FlyerTarget() : nullptr;
}

// Each button is optional: one that the template leaves unset simply gets no handler.
void HUD::Awake() {
    CurrentHud() = this;
    if (engine::Button* button = m_buttonLevelSelection.Get()) {
        m_levelSelectionClicked = button->OnClick.Subscribe([this] { OpenLevelSelection(); });
    }
    if (engine::Button* button = m_buttonSkinSelection.Get()) {
        // Nothing is captured here; the window manager is looked up at the click, and without one
        // the click does nothing.
        m_skinSelectionClicked = button->OnClick.Subscribe([] {
            if (GameUIManager* ui = GameUIManager::Instance()) ui->OpenSkinSelectionWindow();
        });
    }
    if (engine::Button* button = m_buttonPlayerUpgrade.Get()) {
        m_playerUpgradeClicked = button->OnClick.Subscribe([this] { OpenPlayerUpgrade(); });
    }
    if (engine::Button* button = m_buttonSettings.Get()) {
        m_settingsClicked = button->OnClick.Subscribe([this] { OpenSettings(); });
    }
    if (GameRewardedAdButton* boost = m_rvButtonBoost.Get()) {
        boost->Create([] {}, [this](bool watched) { OnBoostAdClosed(watched); });
    }
}

namespace {

CharacterStatus* HudPlayerStatus(const LevelManager& level) {
    engine::GameObject* player = level.Player();
    return player ? player->GetComponent<CharacterStatus>() : nullptr;
}

}  // namespace

// Level and player are looked up when the ad closes rather than when it starts, because the player
// may have changed or gone meanwhile. An ad that was not watched to its reward grants nothing.
void HUD::OnBoostAdClosed(bool watched) {
    const LevelManager* level = LevelManager::Instance();
    CharacterStatus* status = level ? HudPlayerStatus(*level) : nullptr;
    if (!watched || !status) return;
    for (const Buff& buff : m_boostBuffs) status->SetBuff(buff.type, buff.data);
}

void HUD::UpdateBoostButton(const LevelManager& level) {
    GameRewardedAdButton* boost = m_rvButtonBoost.Get();
    if (!boost || m_boostBuffs.empty()) return;
    const CharacterStatus* status = HudPlayerStatus(level);
    // Only the first buff of the list decides. A player who holds just a later one can still use
    // the button, while having no player turns it off.
    const int interactable = status && !status->GetBuff(m_boostBuffs.front().type) ? 1 : 0;
    // The cache starts at -1, which matches neither 0 nor 1, so the first call always sets the
    // button; later calls act only on a change.
    if (interactable == m_boostShownInteractable) return;
    m_boostShownInteractable = interactable;
    boost->SetInteractable(interactable == 1);
}

void HUD::OpenLevelSelection() {
    UIManager* manager = UIManager::InstanceBase();
    if (manager && m_levelSelectionPrefab) {
        manager->ActivateUniqueUIElement(m_levelSelectionPrefab, UILifeTime::Permanent, false, manager->PopupWindowLayer());
    }
}

void HUD::OpenPlayerUpgrade() {
    UIManager* manager = UIManager::InstanceBase();
    if (manager && m_playerUpgradePrefab) {
        // As its NPC zone opens it, so both reach the one window.
        manager->ActivateUniqueUIElement(m_playerUpgradePrefab, UILifeTime::CurrentScene, false, LayerNumber(UILayer::Default));
    }
}

void HUD::OpenSettings() {
    UIManager* manager = UIManager::InstanceBase();
    if (manager && m_settingsPrefab) {
        manager->ActivateUniqueUIElement(m_settingsPrefab, UILifeTime::Permanent, false, manager->PopupWindowLayer());
    }
}

void HUD::Start() {
    EventManager::AddListener(this, LoadingScenePrefabEvent::ID);
    // Remembered so that OnDestroy removes the listener only if Start has added it.
    m_listening = true;
    StartBuffOfferTimer();
}

// A negative bound in the tuning turns the offer off.
void HUD::StartBuffOfferTimer() {
    const GameManagerData* data = GameManager::Data();
    if (!data || data->m_rvGetBuffTimeIntervalMin < 0 || data->m_rvGetBuffTimeIntervalMax < 0) return;
    // Each call draws a new wait between the two bounds, so the gap between offers varies.
    m_timerRVGetBuff.Start(
        engine::Random::Shared().Range(data->m_rvGetBuffTimeIntervalMin, data->m_rvGetBuffTimeIntervalMax));
}

void HUD::UpdateBuffOffer(const LevelManager& level) {
    m_timerRVGetBuff.UpdateUnscaled();
    // The wait also counts down outside play, but the offer opens only while the level is being
    // played.
    if (level.State() == LevelState::Playing && m_timerRVGetBuff.Elapsed()) {
        // Stopped before opening, so the next frame does not open a second offer. The restart
        // below also relies on the timer being disabled.
        m_timerRVGetBuff.Stop();
        UIManager* manager = UIManager::InstanceBase();
        UIElement* element = manager && m_getBuffRVPrefab
                                 ? manager->ActivateUniqueUIElement(*m_getBuffRVPrefab, UILifeTime::Permanent, false,
                                                                    LayerNumber(UILayer::RVGetBuff))
                                 : nullptr;
        // The cast gives null when nothing was opened or the template's element is of another
        // type, and then no buff is drawn.
        m_rvGetBuffWindow = dynamic_cast<UIRVGetBuff*>(element);
        if (UIRVGetBuff* offer = m_rvGetBuffWindow.Get()) {
            offer->Enable(static_cast<BuffType>(engine::Random::Shared().Range(0, kBuffTypeCount)));
        }
    }
    const UIRVGetBuff* offer = m_rvGetBuffWindow.Get();
    // Closing is noticed by polling: the reference outlives the close, so an inactive object
    // behind it means the offer has ended. Starting the timer takes it out of the disabled state,
    // so one closed offer starts one wait.
    if (m_timerRVGetBuff.State() == TimerState::Disabled && offer && !offer->GetGameObject().ActiveSelf()) {
        StartBuffOfferTimer();
    }
}

void HUD::OnDestroy() {
    if (m_listening) EventManager::RemoveListener(this, LoadingScenePrefabEvent::ID);
    // Cleared only if this HUD is still the registered one, since a newer HUD may have replaced it
    // in Awake.
    if (CurrentHud().Get() == this) CurrentHud().Reset();
}

void HUD::OnEvent(const BaseEvent& event) {
    const auto* loading = event.As<LoadingScenePrefabEvent>();
    engine::GameObject* hint = m_objDisableOnFirstInput.Get();
    // Other events give a null cast, and a loading event without a newly loaded scene leaves the
    // hint as it is.
    if (loading && loading->newSceneLoaded && hint) hint->SetActive(true);
}

// A touch that answers the consent dialog is not the player's first move, so the hint waits for the gate. On the
// desktop the keys steer as well, so the first steering of any of the player's inputs counts as a first touch.
void HUD::UpdateFirstInputHint(const LevelManager& level) {
    engine::GameObject* hint = m_objDisableOnFirstInput.Get();
    if (!hint || !hint->ActiveSelf()) return;
    const UIManager* manager = UIManager::InstanceBase();
    if (!manager || !manager->IsPrivacyPolicyDone()) return;
    const engine::Input* input = engine::Input::Find();
    const engine::GameObject* player = level.Player();
    const PlayerInput* steering = player ? player->GetComponent<PlayerInput>() : nullptr;
    // The length counts, not the direction: (0.3, 0.4) has length 0.5 and hides the hint, while a
    // drift of (0.05, 0) does not.
    const bool steered = steering && glm::length(steering->GetInputVector()) > kSteeredLength;
    if ((input && input->PointerPressed()) || steered) hint->SetActive(false);
}

void HUD::Update() {
    const LevelManager* level = LevelManager::Instance();
    // Without a level manager nothing below runs, so the buff offer's wait stands still as well.
    if (!level) return;
    UpdateFirstInputHint(*level);
    UpdateBuffOffer(*level);
    if (engine::GameObject* parent = m_parentOfAll.Get()) {
        const bool shown = level->State() != LevelState::Dead && level->State() != LevelState::Won;
        if (parent->ActiveSelf() != shown) parent->SetActive(shown);
    }
    UpdateBoostButton(*level);
    if (engine::Button* button = m_buttonLevelSelection.Get()) {
        const bool peaceful = level->m_levelType == LevelType::Peaceful;
        if (button->m_interactable != peaceful) button->SetInteractable(peaceful);
    }
    // The index counts from 0 and the shown number from 1, so index 0 reads as level 1. That
    // differs from the cache's initial 0, so the first level's text is written too.
    const int levelNumber = GameManager::CurrentLevelIndex() + 1;
    engine::Text* text = m_textLevel.Get();
    if (text && levelNumber != m_shownLevelNumber) text->SetText(FormatLevelText(m_levelFormat, levelNumber));
    m_shownLevelNumber = levelNumber;
}

std::string HUD::TemplateProblem(const engine::Template&, int) const {
    // Loot rows are looked up by kind number, so a short list would leave the last kinds without a
    // flyer target. An empty string means that the template is fine.
    if (m_lootCountDisplays.size() != static_cast<size_t>(LootType::Count)) {
        return "HUD: m_lootCountDisplays needs one row per loot kind (" +
               std::to_string(static_cast<int>(LootType::Count)) + "), has " +
               std::to_string(m_lootCountDisplays.size());
    }
    return {};
}

}  // namespace game
