#pragma once
// A modal box with a title, a message and up to four answer buttons (OK, Cancel, Yes, No). The window manager
// opens it (UIManager::OpenMessageBox) on its message-box layer over everything below; each answer, and the back
// key, goes to the opener's callback and out on the bus. The box stays open until its opener closes it
// (UIManager::CloseMessageBox).

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/MessageBoxResponse.h"
#include "ui/framework/UIWindow.h"

#include <any>
#include <array>
#include <string_view>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIMessageBox final : public UIWindow {
public:
    static void Describe(engine::Fields<UIMessageBox>& f);
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textMessage;
    std::array<engine::Ref<engine::Button>, kMessageBoxResponseCount> m_buttons;   // OK, Cancel, Yes, No
    int m_buttonTypeMask = static_cast<int>(MessageBoxResponse::OK);                // applied when created

    OnMessageBoxCallback OnClickedCallback;
    std::any UserData;
    bool IsError = false;
    MessageBoxResponse BackButtonResponse = MessageBoxResponse::Yes;

    void SetTitle(std::string_view title);
    void SetMessage(std::string_view message);
    // Button i is shown exactly when bit i of the mask is set.
    void SetButtonTypeMask(int mask);
    int ResponseMask() const { return m_buttonTypeMask; }
    // Writes the first text inside the button of a single response.
    void SetButtonText(MessageBoxResponse response, std::string_view text);
    // Hands the answer to the callback, then queues a UIMessageBoxClickedEvent. Never closes the box.
    void InvokeCallback(MessageBoxResponse response);
    // The box and its four buttons only.
    void SetInteractable(bool value) override;

    bool OnBackKey() override;

    void Awake() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    std::array<engine::Subscription, kMessageBoxResponseCount> m_clicks;
};

}  // namespace game
