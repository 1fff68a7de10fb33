/*
 * Opens a pet's offer window when a collider enters the volume and closes it on exit or when the
 * component is disabled. The opened window is remembered in m_window, which links the two halves:
 * closing acts on that reference and then clears it.
 */
#include "game/characters/PetTrigger.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/characters/IPetOfferWindow.h"
#include "game/characters/PetInput.h"
#include "game/shared/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIWindow.h"

namespace game {

void PetTrigger::Describe(engine::Fields<PetTrigger>& f) {
    f("m_windowPrefab", &PetTrigger::m_windowPrefab)("m_petInput", &PetTrigger::m_petInput);
}

UIWindow* PetTrigger::Window() const { return m_window.Get(); }

bool PetTrigger::IsOfferOpen() const {
    const UIWindow* window = m_window.Get();
    return window && window->IsActiveAndEnabled() && !window->IsClosing();
}

void PetTrigger::Awake() {
    // A reference set in content wins over the parent search.
    if (!m_petInput) m_petInput = GetComponentInParent<PetInput>();
}

void PetTrigger::OnTriggerEnter(engine::Collider&) {
    const PetInput* pet = m_petInput.Get();
    UIManager* manager = UIManager::InstanceBase();
    // A pet that already follows the player makes no offer.
    if (!pet || pet->State() != PetState::Idle || !manager || !m_windowPrefab) return;
    UIElement* element = manager->ActivateUniqueUIElement(m_windowPrefab, UILifeTime::Permanent, false,
                                                          LayerNumber(UILayer::NpcWindow));
    // The element must be both a window, so that it can be closed later, and an offer, so that it
    // can be given the pet. m_window is set only when both casts succeed.
    auto* window = dynamic_cast<UIWindow*>(element);
    auto* offer = dynamic_cast<IPetOfferWindow*>(element);
    if (!window || !offer) return;
    m_window = window;
    offer->Enable(*pet);
}

void PetTrigger::OnTriggerExit(engine::Collider&) { CloseWindow(); }

// The offer is a window of its own that outlives the level: a pet that leaves with the level takes it along.
void PetTrigger::OnDisable() { CloseWindow(); }

void PetTrigger::CloseWindow() {
    UIWindow* window = m_window.Get();
    UIManager* manager = UIManager::InstanceBase();
    // A window that is already inactive or closing is not deactivated a second time. Exit and
    // disable may both come here; the second call finds m_window empty and does nothing.
    if (window && manager && window->GetGameObject().ActiveSelf() && !window->IsClosing()) {
        manager->DeactivateUIElement(window);
    }
    m_window = nullptr;
}

}  // namespace game
