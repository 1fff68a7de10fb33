#pragma once
// The heads-up display: the level number, one loot counter row per loot kind, the player's joystick and a hint
// that shows how to move until the first touch of each level. Its content hides while the level is lost or won.
// It also runs the timed buff offer: after a random wait it opens the offer of a random buff over the player, and
// the next wait starts once that offer has closed. Its world-map button opens the level selection in peaceful levels,
// its upgrade button opens the stat upgrade window, its settings button the settings window, and its boost button trades a rewarded ad for a set of buffs.

#include "core/IEventListener.h"
#include "core/Timer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/time/Event.h"
#include "engine/scene/Ref.h"
#include "game/shared/Buff.h"
#include "game/shared/LootType.h"
#include "ui/framework/UIElement.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameRewardedAdButton;
class LevelManager;
class LootCountDisplay;
class UIRVGetBuff;
class UIJoystick;

class HUD final : public UIElement, public IEventListener {
public:
    static void Describe(engine::Fields<HUD>& f);
    engine::Ref<engine::GameObject> m_parentOfAll;   // root of everything the HUD shows
    engine::Ref<engine::Text> m_textLevel;
    std::string m_levelFormat = "LEVEL {0}";         // {0}: the level number counted from 1
    engine::Ref<UIJoystick> m_joystick;
    engine::Ref<engine::GameObject> m_objDisableOnFirstInput;   // the hint, shown until the first touch
    std::vector<engine::Ref<LootCountDisplay>> m_lootCountDisplays;   // one per loot kind, in kind order
    engine::AssetRef<engine::Template> m_getBuffRVPrefab;             // the timed buff offer (UIRVGetBuff)
    engine::AssetRef<engine::Template> m_levelSelectionPrefab;
    engine::Ref<engine::Button> m_buttonLevelSelection;   // usable in peaceful levels only
    engine::Ref<engine::Button> m_buttonSkinSelection;    // opens the skin window
    engine::Ref<engine::Button> m_buttonPlayerUpgrade;    // opens m_playerUpgradePrefab
    engine::AssetRef<engine::Template> m_playerUpgradePrefab;   // the stat upgrade window (UINpcPlayerUpgrade)
    engine::Ref<engine::Button> m_buttonSettings;         // opens m_settingsPrefab
    engine::AssetRef<engine::Template> m_settingsPrefab;  // the settings window (UISettings)
    // A watched ad of the boost button gives the player every buff of the list; the button is off while the
    // player has a buff of the first one's type.
    engine::Ref<GameRewardedAdButton> m_rvButtonBoost;    // optional
    std::vector<Buff> m_boostBuffs;

    static HUD* Instance();

    UIJoystick* Joystick() const;
    // The timed buff offer while it is open, else null.
    UIRVGetBuff* BuffOffer() const;
    // The flyer target of the kind's row; null for a kind without a row.
    engine::Transform* GetLootTypeDisplayTransform(LootType lootType) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A newly loaded level shows the hint again.
    void OnEvent(const BaseEvent& event) override;

    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void UpdateFirstInputHint(const LevelManager& level);
    void StartBuffOfferTimer();
    void UpdateBuffOffer(const LevelManager& level);
    void OpenLevelSelection();
    void OpenPlayerUpgrade();
    void OpenSettings();
    void OnBoostAdClosed(bool watched);
    void UpdateBoostButton(const LevelManager& level);

    engine::Subscription m_levelSelectionClicked;
    engine::Subscription m_skinSelectionClicked;
    engine::Subscription m_playerUpgradeClicked;
    engine::Subscription m_settingsClicked;

    bool m_listening = false;
    int m_shownLevelNumber = 0;   // the level text is made again only when the number moves
    int m_boostShownInteractable = -1;   // -1 until first set, then 0 or 1
    Timer m_timerRVGetBuff;
    engine::Ref<UIRVGetBuff> m_rvGetBuffWindow;
};

// m_levelFormat with {0} replaced by the level number; a format without {0} is shown as it is.
std::string FormatLevelText(const std::string& format, int levelNumber);

}  // namespace game
