/*
 * Shows or hides a badge by asking, every frame, whether its kind of action is currently possible.
 * IsDue holds the rule for each kind and keeps no state, so it can also be called without a badge.
 */
#include "ui/game/UINotification.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/skins/SkinSystem.h"
#include "ui/game/UINpcPlayerUpgrade.h"

namespace game {

void UINotification::Describe(engine::Fields<UINotification>& f) {
    f("m_type", &UINotification::m_type)("m_objToEnable", &UINotification::m_objToEnable);
}

namespace {
// The skin window's random unlock of the category's first group is affordable; without skins nothing is.
bool CanUnlockRandomSkin(SkinCategory category) {
    const SkinSystem* skins = SkinSystem::Instance();
    return skins && skins->IsAbleToUnlockRandom(category, 0);
}
}  // namespace

bool UINotification::IsDue(UINotificationType type) {
    // These only fill CanUpgrade's parameters; their values are not read here.
    int cost = 0;
    ILootHolder* holder = nullptr;
    switch (type) {
    case UINotificationType::PlayerUpgrade:
        return UINpcPlayerUpgrade::CanUpgrade(StatType::LootValue, cost, holder) ||
               UINpcPlayerUpgrade::CanUpgrade(StatType::MovementSpeed, cost, holder);
    case UINotificationType::SkinSelectionAllCategories:
        // Asks the two single categories in turn, so a change to either rule also reaches the
        // combined badge.
        return IsDue(UINotificationType::SkinSelectionCategory0) || IsDue(UINotificationType::SkinSelectionCategory1);
    case UINotificationType::SkinSelectionCategory0: return CanUnlockRandomSkin(SkinCategory::Character);
    case UINotificationType::SkinSelectionCategory1: return CanUnlockRandomSkin(SkinCategory::Weapon);
    }
    // Reached only when the value matches none of the enumerators; such a badge stays hidden.
    return false;
}

// Sets the badge at once, without waiting for the first Update.
void UINotification::Start() { Update(); }

void UINotification::Update() {
    engine::GameObject* badge = m_objToEnable.Get();
    if (!badge) return;
    const bool due = IsDue(m_type);
    // SetActive is called only on a change, not every frame.
    if (badge->ActiveSelf() != due) badge->SetActive(due);
}

}  // namespace game
