#pragma once
// Shows one reward: its icon, "+N" for an amount of loot, the name for a skin. Chests and the reward-received
// pop-up carry one.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/shared/Reward.h"
#include "ui/framework/UITemplateCheck.h"

#include <string_view>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIRewardDisplay final : public engine::Component, public IUITemplateCheck {
public:
    static void Describe(engine::Fields<UIRewardDisplay>& f);
    engine::Ref<engine::Image> m_imageIcon;
    engine::Ref<engine::Text> m_textAmount;   // optional
    engine::Ref<engine::Text> m_textName;

    void SetData(const Reward& reward);
    // The skin table's icon of the named skin; none without skins or for a name the table lacks.
    static const engine::AssetRef<engine::Sprite>* SkinIcon(std::string_view skinName);

    std::string TemplateProblem(const engine::Template& source, int node) const override;
};

// "+N" with N abbreviated as every amount the player sees.
std::string RewardAmountText(int lootCount);

}  // namespace game
