#pragma once
// The consent dialog: a title, a text and two answers. It shows the manager's consent texts in the current
// language (the template's own texts without them) and reports the player's answer once; the back key does not
// dismiss it.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <functional>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIConsentWindow final : public UIWindow {
public:
    static void Describe(engine::Fields<UIConsentWindow>& f);
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textBody;
    engine::Ref<engine::Button> m_buttonAccept;
    engine::Ref<engine::Text> m_textAccept;
    engine::Ref<engine::Button> m_buttonDecline;
    engine::Ref<engine::Text> m_textDecline;

    // onAnswer is called once, with true for accept.
    void Show(std::function<void(bool accepted)> onAnswer) { m_onAnswer = std::move(onAnswer); }
    bool IsWaitingForAnswer() const { return static_cast<bool>(m_onAnswer); }
    // Answers as the buttons do (keys, autoplay, tests).
    void Answer(bool accepted);

    void Awake() override;
    void OnEnable() override;
    bool OnBackKey() override { return true; }
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    std::function<void(bool)> m_onAnswer;
    engine::Subscription m_acceptClicked;
    engine::Subscription m_declineClicked;
};

}  // namespace game
