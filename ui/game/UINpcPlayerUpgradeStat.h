#pragma once
// One stat row of the upgrade window: the stat's upgrade level, its value and what the next upgrade adds, the
// gold it costs, the buy button and the rewarded button offered instead while the gold is missing. At the last
// row the price is hidden and the bonus and cost read "MAX".

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "game/shared/StatFormatType.h"
#include "game/shared/StatType.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;

struct UINpcPlayerUpgradeStat {
    static void Describe(engine::Fields<UINpcPlayerUpgradeStat>& f);
    StatType statType = StatType::None;
    StatFormatType statFormatType = StatFormatType::Integer;
    std::string m_levelFormat = "Level {0}";          // {0}: the stat's upgrade level counted from 1
    engine::Ref<engine::Text> textCurrentLevel;       // optional
    engine::Ref<engine::Text> textCurrentValue;
    engine::Ref<engine::Text> textBonusValue;
    int m_visualStatMultiplier = 1;                   // the shown value is the stat's value times this
    engine::Ref<engine::GameObject> upgradeObj;       // the price group
    engine::Ref<engine::Text> textUpgradeCost;
    engine::Ref<engine::Button> buttonUpgrade;
    engine::Ref<GameRewardedAdButton> rvButtonUpgrade;
    engine::Ref<engine::Image> m_statProgressImage;   // optional: upgrade levels reached of all there are

    // Writes the texts when the stat's level has moved since the last call, and the buttons when the gold now
    // does or does not pay for the next level. Rows whose buy button is hidden are left alone.
    void Refresh();
    // The next call writes everything again.
    void Invalidate();
    // What is wrong with the row as content gives it, or "".
    std::string Problem() const;

private:
    void WriteTexts(int level);

    int m_shownLevel = -1;
    int m_shownAffordable = -1;   // -1 unknown, else 0/1
};

}  // namespace game
