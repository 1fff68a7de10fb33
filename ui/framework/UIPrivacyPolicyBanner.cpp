/*
 * Connects the review button when the banner wakes and refills both labels at every enable, so
 * they follow the consent texts in force at that moment. A click leads to Review, which swaps the
 * banner for the privacy window through the UIManager.
 */
#include "ui/framework/UIPrivacyPolicyBanner.h"

#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UserConsentLocalization.h"

namespace game {

void UIPrivacyPolicyBanner::Describe(engine::Fields<UIPrivacyPolicyBanner>& f) {
    DescribeWindow(f);
    f("m_text", &UIPrivacyPolicyBanner::m_text)("m_buttonReview", &UIPrivacyPolicyBanner::m_buttonReview)(
        "m_textReview", &UIPrivacyPolicyBanner::m_textReview);
}

void UIPrivacyPolicyBanner::Awake() {
    UIWindow::Awake();
    if (engine::Button* review = m_buttonReview.Get()) m_reviewClicked = review->OnClick.Subscribe([this] { Review(); });
}

void UIPrivacyPolicyBanner::OnEnable() {
    UIWindow::OnEnable();
    if (const UserConsentTexts* texts = UIManager::CurrentConsentTexts()) {
        if (engine::Text* label = m_text.Get()) label->SetText(texts->bannerText);
        if (engine::Text* label = m_textReview.Get()) label->SetText(texts->bannerButton);
    }
}

void UIPrivacyPolicyBanner::Review() {
    UIManager* manager = UIManager::InstanceBase();
    // IsClosing drops further clicks while the banner is already on its way out, so they do not
    // ask for the window again.
    if (!manager || IsClosing()) return;
    manager->DeactivateUIElement(this);
    manager->ShowPrivacyPolicy(true, PrivacyPolicyState::Window);
}

std::string UIPrivacyPolicyBanner::TemplateProblem(const engine::Template& source, int node) const {
    // The base window's problem is reported first; the banner's own references are looked at only
    // when there is none.
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_text", UITemplateCheck::IsSet(m_text)},
                                        {"m_buttonReview", UITemplateCheck::IsSet(m_buttonReview)},
                                        {"m_textReview", UITemplateCheck::IsSet(m_textReview)}});
}

}  // namespace game
