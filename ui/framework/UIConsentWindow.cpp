/*
 * Shows the consent texts and turns the first click on either button into one call of the callback
 * given to Show. Awake connects the buttons, OnEnable fills in the texts, and both buttons end in
 * Answer, which does nothing until Show has supplied a callback.
 */
#include "ui/framework/UIConsentWindow.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UserConsentLocalization.h"

namespace game {

void UIConsentWindow::Describe(engine::Fields<UIConsentWindow>& f) {
    DescribeWindow(f);
    f("m_textTitle", &UIConsentWindow::m_textTitle)("m_textBody", &UIConsentWindow::m_textBody)(
        "m_buttonAccept", &UIConsentWindow::m_buttonAccept)("m_textAccept", &UIConsentWindow::m_textAccept)(
        "m_buttonDecline", &UIConsentWindow::m_buttonDecline)("m_textDecline", &UIConsentWindow::m_textDecline);
}

// A missing button is skipped here, though TemplateProblem reports it.
void UIConsentWindow::Awake() {
    UIWindow::Awake();
    if (engine::Button* accept = m_buttonAccept.Get()) {
        m_acceptClicked = accept->OnClick.Subscribe([this] { Answer(true); });
    }
    if (engine::Button* decline = m_buttonDecline.Get()) {
        m_declineClicked = decline->OnClick.Subscribe([this] { Answer(false); });
    }
}

// The texts are read again on each enabling, so a reused window shows the current language.
void UIConsentWindow::OnEnable() {
    UIWindow::OnEnable();
    const UserConsentTexts* texts = UIManager::CurrentConsentTexts();
    // Without consent texts the template's own stay in place.
    if (!texts) return;
    const std::pair<engine::Text*, const std::string*> fields[] = {{m_textTitle.Get(), &texts->title},
                                                                  {m_textBody.Get(), &texts->body},
                                                                  {m_textAccept.Get(), &texts->accept},
                                                                  {m_textDecline.Get(), &texts->decline}};
    for (const auto& [text, value] : fields) {
        if (text) text->SetText(*value);
    }
}

void UIConsentWindow::Answer(bool accepted) {
    // Drops a second click, a click before Show and one during closing.
    if (!m_onAnswer || IsClosing()) return;
    // The callback is taken out before it runs, because it may close this window or lead back
    // here. The member is then set to null explicitly, since a moved-from std::function isn't
    // guaranteed to be empty.
    auto answer = std::move(m_onAnswer);
    m_onAnswer = nullptr;
    answer(accepted);
}

std::string UIConsentWindow::TemplateProblem(const engine::Template& source, int node) const {
    // The base window's problem is reported first; the references here are checked once it has
    // none.
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_textTitle", UITemplateCheck::IsSet(m_textTitle)},
                                        {"m_textBody", UITemplateCheck::IsSet(m_textBody)},
                                        {"m_buttonAccept", UITemplateCheck::IsSet(m_buttonAccept)},
                                        {"m_textAccept", UITemplateCheck::IsSet(m_textAccept)},
                                        {"m_buttonDecline", UITemplateCheck::IsSet(m_buttonDecline)},
                                        {"m_textDecline", UITemplateCheck::IsSet(m_textDecline)}});
}

}  // namespace game
