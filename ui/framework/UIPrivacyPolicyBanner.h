#pragma once
// The privacy banner: a bar at the bottom of the screen that reopens the privacy window. Never counted as a
// popup. Its texts are the manager's consent texts.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIPrivacyPolicyBanner final : public UIWindow {
public:
    static void Describe(engine::Fields<UIPrivacyPolicyBanner>& f);
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Button> m_buttonReview;
    engine::Ref<engine::Text> m_textReview;

    void Review();

    void Awake() override;
    void OnEnable() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    engine::Subscription m_reviewClicked;
};

}  // namespace game
