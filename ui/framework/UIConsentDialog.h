#pragma once
// The consent manager's dialog as the game shows it: the consent window (UIConsentWindow), opened through the
// window manager as a unique permanent element on the privacy layer that blocks the elements below it until
// the player answers. The consent manager keeps the answer.

#include "engine/scene/Ref.h"
#include "sdk/IConsentDialog.h"

namespace game {

class UIConsentWindow;
class UIManager;

class UIConsentDialog final : public sdk::IConsentDialog {
public:
    explicit UIConsentDialog(UIManager& manager) : m_manager(manager) {}

    // Opens the window; without a usable consent window template it logs an error and the question stays open.
    void Show(Answer answer) override;
    bool IsOpen() const;
    UIConsentWindow* Window() const;

private:
    UIManager& m_manager;
    engine::Ref<UIConsentWindow> m_window;
};

}  // namespace game
