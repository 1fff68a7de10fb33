#pragma once
// The library's own privacy window: it explains what the game stores and sends; its accept button records both
// consents and that the policy was seen, saves, and closes the window. Its texts are the manager's consent texts.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIPrivacyPolicyWindow final : public UIWindow {
public:
    static void Describe(engine::Fields<UIPrivacyPolicyWindow>& f);
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textBody;
    engine::Ref<engine::Button> m_buttonAccept;
    engine::Ref<engine::Text> m_textAccept;

    void Accept();

    void Awake() override;
    void OnEnable() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    engine::Subscription m_acceptClicked;
};

}  // namespace game
