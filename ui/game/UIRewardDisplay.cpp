/*
 * Fills an icon, a name and an amount from one reward, choosing by its type: a skin shows its name
 * and hides the amount, loot shows its amount and hides the name. SetData shows both texts again
 * before it chooses, so the same display can go from a skin to loot and back.
 */
#include "ui/game/UIRewardDisplay.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/shared/NumberFormat.h"
#include "game/skins/SkinSystem.h"

namespace game {

std::string RewardAmountText(int lootCount) { return "+" + FormatIdleGameGold(lootCount, true); }

void UIRewardDisplay::Describe(engine::Fields<UIRewardDisplay>& f) {
    f("m_imageIcon", &UIRewardDisplay::m_imageIcon)("m_textAmount", &UIRewardDisplay::m_textAmount)(
        "m_textName", &UIRewardDisplay::m_textName);
}

void UIRewardDisplay::SetData(const Reward& reward) {
    engine::Text* name = m_textName.Get();
    engine::Text* amount = m_textAmount.Get();
    engine::Image* icon = m_imageIcon.Get();
    if (name) name->GetGameObject().SetActive(true);
    if (amount) amount->GetGameObject().SetActive(true);
    switch (reward.rewardType) {
    case RewardType::Skin:
        // Two things can be missing: the skin in the table, or the icon in its entry. In both
        // cases the icon keeps its present sprite.
        if (const engine::AssetRef<engine::Sprite>* skinIcon = SkinIcon(reward.skinName); icon && skinIcon && *skinIcon) {
            icon->SetSprite(*skinIcon);
        }
        if (name) name->SetText(reward.skinName);
        if (amount) {
            amount->SetText("");
            amount->GetGameObject().SetActive(false);
        }
        return;
    case RewardType::Loot: {
        const GameManagerData* data = GameManager::Data();
        // The loot type is the position in the icon list, so the list must follow the enum's
        // order; a type past its end leaves the icon alone.
        const auto kind = static_cast<size_t>(reward.lootType);
        if (icon && data && kind < data->m_lootIconsByType.size()) icon->SetSprite(data->m_lootIconsByType[kind]);
        if (amount) amount->SetText(RewardAmountText(reward.lootCount));
        if (name) name->GetGameObject().SetActive(false);
        return;
    }
    default:
        return;
    }
}

const engine::AssetRef<engine::Sprite>* UIRewardDisplay::SkinIcon(std::string_view skinName) {
    const SkinSystem* skins = SkinSystem::Instance();
    if (!skins || skins->SkinCount() == 0) return nullptr;
    const int index = skins->Table().GetSkinIndexByName(skinName);
    // A negative index means the name was not found. The pointer leads into the skin's own entry,
    // so use it at once rather than keep it.
    return index >= 0 ? &skins->GetSkinData(index).m_icon : nullptr;
}

std::string UIRewardDisplay::TemplateProblem(const engine::Template&, int) const {
    return UITemplateCheck::FirstUnset({{"m_imageIcon", UITemplateCheck::IsSet(m_imageIcon)},
                                        {"m_textName", UITemplateCheck::IsSet(m_textName)}});
}

}  // namespace game
