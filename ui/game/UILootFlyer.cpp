/*
 * Sends an icon toward a target and retires it on arrival. Launch places the mover and gives it
 * the target; Update then polls the mover until it reports arrival, and either deactivates the
 * object or closes it through the UIManager.
 */
#include "ui/game/UILootFlyer.h"

#include "engine/content/Fields.h"
#include "engine/ui/Image.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIMoveToTarget.h"

namespace game {

void UILootFlyer::Describe(engine::Fields<UILootFlyer>& f) {
    f("m_imageIcon", &UILootFlyer::m_imageIcon)("m_moveToTarget", &UILootFlyer::m_moveToTarget);
}

void UILootFlyer::Awake() {
    // References set in the template win; the same object is searched only when they are unset.
    if (!m_moveToTarget) m_moveToTarget = GetComponent<UIMoveToTarget>();
    if (!m_imageIcon) m_imageIcon = GetComponent<engine::Image>();
}

void UILootFlyer::Launch(engine::Vector2 screenPoint, engine::Transform* target,
                         const engine::AssetRef<engine::Sprite>& icon) {
    UIMoveToTarget* mover = m_moveToTarget.Get();
    if (!mover) return;
    // Cleared on each launch, otherwise a reused flyer would never react to its second arrival.
    m_closed = false;
    mover->PlaceAt(screenPoint);
    mover->Create(target);
    // Assigned in place: a reused flyer keeps its name's storage, and mostly shows the same icon again.
    engine::Image* image = m_imageIcon.Get();
    if (image && icon && image->m_sprite.Get() != icon.Get()) image->m_sprite = icon;
}

void UILootFlyer::Update() {
    const UIMoveToTarget* mover = m_moveToTarget.Get();
    if (m_closed || !mover || !mover->HasStarted() || !mover->HasReachedTarget()) return;
    // Set before retiring, so one arrival is handled once even if Update runs again.
    m_closed = true;
    if (m_reused) {
        GetGameObject().SetActive(false);
    } else if (UIManager* manager = UIManager::InstanceBase()) {
        manager->CloseUIElement(this);
    }
}

}  // namespace game
