/*
 * Fills its three labels from the consent texts at each enable and turns a click on the accept
 * button into stored consent. Awake subscribes the button, and Accept writes the flags through the
 * manager's save data before asking the manager to close the window.
 */
#include "ui/framework/UIPrivacyPolicyWindow.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/manager/IPrivacyPolicySaveData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UserConsentLocalization.h"

namespace game {

void UIPrivacyPolicyWindow::Describe(engine::Fields<UIPrivacyPolicyWindow>& f) {
    DescribeWindow(f);
    f("m_textTitle", &UIPrivacyPolicyWindow::m_textTitle)("m_textBody", &UIPrivacyPolicyWindow::m_textBody)(
        "m_buttonAccept", &UIPrivacyPolicyWindow::m_buttonAccept)("m_textAccept", &UIPrivacyPolicyWindow::m_textAccept);
}

void UIPrivacyPolicyWindow::Awake() {
    UIWindow::Awake();
    if (engine::Button* accept = m_buttonAccept.Get()) m_acceptClicked = accept->OnClick.Subscribe([this] { Accept(); });
}

void UIPrivacyPolicyWindow::OnEnable() {
    UIWindow::OnEnable();
    // Without consent texts the labels keep whatever they already show.
    if (const UserConsentTexts* texts = UIManager::CurrentConsentTexts()) {
        if (engine::Text* label = m_textTitle.Get()) label->SetText(texts->privacyTitle);
        if (engine::Text* label = m_textBody.Get()) label->SetText(texts->privacyBody);
        if (engine::Text* label = m_textAccept.Get()) label->SetText(texts->privacyAccept);
    }
}

void UIPrivacyPolicyWindow::Accept() {
    UIManager* manager = UIManager::InstanceBase();
    // A click that arrives while the window is closing is dropped, so consent is not written and
    // saved a second time.
    if (!manager || IsClosing()) return;
    // With no save data nothing is recorded, yet the window still closes.
    if (IPrivacyPolicySaveData* data = manager->PrivacyPolicySaveData()) {
        data->SetHasUserConsentAdvertising(true);
        data->SetHasUserConsentAnalytics(true);
        data->SetHasSeenPrivacyPolicy(true);
        // Save comes after the three setters so that it covers all of the flags.
        data->Save();
    }
    manager->DeactivateUIElement(this);
}

std::string UIPrivacyPolicyWindow::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_textTitle", UITemplateCheck::IsSet(m_textTitle)},
                                        {"m_textBody", UITemplateCheck::IsSet(m_textBody)},
                                        {"m_buttonAccept", UITemplateCheck::IsSet(m_buttonAccept)},
                                        {"m_textAccept", UITemplateCheck::IsSet(m_textAccept)}});
}

}  // namespace game
