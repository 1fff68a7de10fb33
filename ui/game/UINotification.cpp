#include "ui/game/UINotification.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "ui/game/UINpcPlayerUpgrade.h"

namespace game {

void UINotification::Describe(engine::Fields<UINotification>& f) {
    f("m_type", &UINotification::m_type)("m_objToEnable", &UINotification::m_objToEnable);
}

bool UINotification::IsDue(UINotificationType type) {
    int cost = 0;
    ILootHolder* holder = nullptr;
    switch (type) {
    case UINotificationType::PlayerUpgrade:
        return UINpcPlayerUpgrade::CanUpgrade(StatType::LootValue, cost, holder) ||
               UINpcPlayerUpgrade::CanUpgrade(StatType::MovementSpeed, cost, holder);
    default: return false;
    }
}

void UINotification::Start() { Update(); }

void UINotification::Update() {
    engine::GameObject* badge = m_objToEnable.Get();
    if (!badge) return;
    const bool due = IsDue(m_type);
    if (badge->ActiveSelf() != due) badge->SetActive(due);
}

}  // namespace game
