/*
 * Ties each answer to a slot: slot i of m_buttons, bit i of the mask and the response value 1 << i
 * stand for the same button. Clicks and the back key both end in InvokeCallback, which calls the
 * opener first and queues the bus event second. Awake makes the click subscriptions and applies
 * the mask from the fields; the mask can be set again later. Unset references are skipped at run
 * time, while TemplateProblem reports them by name.
 */
#include "ui/framework/UIMessageBox.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace game {

void UIMessageBox::Describe(engine::Fields<UIMessageBox>& f) {
    DescribeWindow(f);
    f("m_textTitle", &UIMessageBox::m_textTitle)("m_textMessage", &UIMessageBox::m_textMessage)(
        "m_buttons", &UIMessageBox::m_buttons)("m_buttonTypeMask", &UIMessageBox::m_buttonTypeMask);
}

void UIMessageBox::Awake() {
    UIWindow::Awake();
    m_soundsEnabled = false;   // the manager's MessageBoxEvent brings the box's own sounds
    for (int i = 0; i < kMessageBoxResponseCount; ++i) {
        if (engine::Button* button = m_buttons[i].Get()) {
            // Slot 2 gives 1 << 2 = 4, which is Yes, and slot 3 gives 8, which is No.
            const auto response = static_cast<MessageBoxResponse>(1 << i);
            m_clicks[i] = button->OnClick.Subscribe([this, response] { InvokeCallback(response); });
        }
    }
    SetButtonTypeMask(m_buttonTypeMask);
}

void UIMessageBox::SetTitle(std::string_view title) {
    if (engine::Text* text = m_textTitle.Get()) text->SetText(std::string(title));
}

void UIMessageBox::SetMessage(std::string_view message) {
    if (engine::Text* text = m_textMessage.Get()) text->SetText(std::string(message));
}

void UIMessageBox::SetButtonTypeMask(int mask) {
    m_buttonTypeMask = mask;
    for (int i = 0; i < kMessageBoxResponseCount; ++i) {
        // With mask 12, slots 2 and 3 show and slots 0 and 1 hide; mask 0 hides them all.
        if (engine::Button* button = m_buttons[i].Get()) button->GetGameObject().SetActive((mask & (1 << i)) != 0);
    }
}

void UIMessageBox::SetButtonText(MessageBoxResponse response, std::string_view text) {
    const int index = MessageBoxButtonIndex(response);
    // A negative index stands for None, a combination or an unknown bit, and must be caught before
    // it indexes the array.
    engine::Button* button = index < 0 ? nullptr : m_buttons[index].Get();
    if (!button) return;
    if (auto* label = button->GetGameObject().GetComponentInChildren<engine::Text>(true)) label->SetText(std::string(text));
}

void UIMessageBox::InvokeCallback(MessageBoxResponse response) {
    // The callback gets the box and UserData by reference. After it returns, only the local
    // response is read, no member of the box.
    if (OnClickedCallback) OnClickedCallback(response, *this, UserData);
    EventManager::QueueEvent(std::make_shared<UIMessageBoxClickedEvent>(static_cast<int>(response)));
}

void UIMessageBox::SetInteractable(bool value) {
    // The base sets every selectable below the element; a box's own content has only its four buttons.
    SetInteractableFlag(value);
    for (const engine::Ref<engine::Button>& button : m_buttons) {
        if (engine::Button* b = button.Get()) b->SetInteractable(value);
    }
}

// The back response needs no visible button: Cancel is sent even if only OK is shown. With None
// the key is swallowed without an answer.
bool UIMessageBox::OnBackKey() {
    // A box always takes the key: the elements below it wait for its answer.
    if (MessageBoxButtonIndex(BackButtonResponse) >= 0) InvokeCallback(BackButtonResponse);
    return true;
}

std::string UIMessageBox::TemplateProblem(const engine::Template& source, int node) const {
    // A problem found by the base window is returned alone, before the box's own references are
    // looked at.
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_textTitle", UITemplateCheck::IsSet(m_textTitle)},
                                        {"m_textMessage", UITemplateCheck::IsSet(m_textMessage)},
                                        {"m_buttons[OK]", UITemplateCheck::IsSet(m_buttons[0])},
                                        {"m_buttons[Cancel]", UITemplateCheck::IsSet(m_buttons[1])},
                                        {"m_buttons[Yes]", UITemplateCheck::IsSet(m_buttons[2])},
                                        {"m_buttons[No]", UITemplateCheck::IsSet(m_buttons[3])}});
}

}  // namespace game
