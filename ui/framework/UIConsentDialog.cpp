/*
 * Opens the consent window through the UI manager and passes the player's answer back to whoever
 * asked. Show either leaves a window waiting with a callback or logs an error and drops the
 * request without calling the answer.
 */
#include "ui/framework/UIConsentDialog.h"

#include "engine/log/Log.h"
#include "ui/framework/UIConsentWindow.h"
#include "ui/framework/UIManager.h"

namespace game {

void UIConsentDialog::Show(Answer answer) {
    if (!m_manager.m_consentWindowPrefab) {
        engine::Log::Error("UIManager: no consent window template is set, the consent question stays open");
        return;
    }
    UIElement* element = m_manager.ActivateUniqueUIElement(*m_manager.m_consentWindowPrefab, UILifeTime::Permanent,
                                                           true, m_manager.PrivacyPolicyLayer());
    // The cast gives null both for a missing element and for one of another type; the second has
    // already been activated and must be closed again.
    auto* window = dynamic_cast<UIConsentWindow*>(element);
    if (!window) {
        if (element) {
            engine::Log::Error("UIManager: \"{}\" is not a consent window, the consent question stays open",
                               m_manager.m_consentWindowPrefab.Name());
            m_manager.DeactivateUIElement(element);
        }
        return;
    }
    m_window = window;
    // The callback holds a Ref, so an answer still gets through if the window is gone by then.
    engine::Ref<UIConsentWindow> shown = window;
    window->Show([this, shown, answer = std::move(answer)](bool accepted) {
        if (UIConsentWindow* open = shown.Get()) m_manager.DeactivateUIElement(open);
        answer(accepted);
    });
}

UIConsentWindow* UIConsentDialog::Window() const { return m_window.Get(); }

// A window that is still playing its closing counts as not open.
bool UIConsentDialog::IsOpen() const {
    const UIConsentWindow* window = m_window.Get();
    return window && window->GetGameObject().ActiveInHierarchy() && !window->IsClosing();
}

}  // namespace game
