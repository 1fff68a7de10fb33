/*
 * Drives message boxes through the window manager and checks what comes out at both ends: the
 * opener's callback, recorded in m_answers, and the event bus, recorded as text lines by the event
 * log. The fixture builds a box template in JSON and a manager that uses it, and Open supplies a
 * recording callback. Bus events are queued, so a test sees them only after Drain, which also
 * clears the log for the next check. Two parameterized suites cover the buttons and the back key;
 * the remaining tests cover masks, texts, stacking and a missing template.
 */
#include "ui/framework/UIMessageBox.h"

#include "ui/framework/UIFrameworkTestWorld.h"

#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using ::testing::ElementsAre;

// 4 | 8 = 12, the number seen in the expected "open info 12" lines.
constexpr int kYesNo = static_cast<int>(MessageBoxResponse::Yes) | static_cast<int>(MessageBoxResponse::No);

// The bus traffic of message boxes, as short lines.
struct MessageBoxEventLog final : IEventListener {
    // The manager is handed a plain this pointer, so the destructor has to take back both
    // registrations made here.
    MessageBoxEventLog() {
        EventManager::AddListener(this, MessageBoxEvent::ID);
        EventManager::AddListener(this, UIMessageBoxClickedEvent::ID);
    }
    ~MessageBoxEventLog() override {
        EventManager::RemoveListener(this, MessageBoxEvent::ID);
        EventManager::RemoveListener(this, UIMessageBoxClickedEvent::ID);
    }
    // Both event types arrive here and As tells them apart. An error box with only OK gives "open
    // error 1", and a press on No gives "clicked 8".
    void OnEvent(const BaseEvent& event) override {
        if (const auto* box = event.As<MessageBoxEvent>()) {
            lines.push_back(std::string(box->isOpening ? "open" : "close") + (box->isError ? " error " : " info ") +
                            std::to_string(box->responseMask));
        } else if (const auto* clicked = event.As<UIMessageBoxClickedEvent>()) {
            lines.push_back("clicked " + std::to_string(clicked->response));
        }
    }
    std::vector<std::string> Drain() {
        // Delivers the queued events first; without this the lines would miss whatever was queued
        // since the last call.
        EventManager::Process(1.0);
        // Leaves the list empty, so the next Drain reports only later events.
        return std::exchange(lines, {});
    }
    std::vector<std::string> lines;
};

class UIMessageBoxTest : public UIFrameworkTestWorld {
protected:
    UIMessageBoxTest() {
        // Four buttons with a label each, and a fifth selectable of the box's content that answers nothing.
        std::string buttons;
        for (const char* name : {"OK", "Cancel", "Yes", "No"}) {
            // Each pass adds one JSON object with a trailing comma. The list stays valid because
            // the Title entry always follows the buttons.
            buttons += std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform",
                "m_sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}], "children": [{"name": "Label",
                "components": [{"type": "RectTransform"}, {"type": "Text", "m_text": ")" + name + R"("}]}]}, )";
        }
        // The order of the m_buttons references decides which bit each button answers with: OK 1,
        // Cancel 2, Yes 4, No 8.
        AddTemplate("t/box", R"({"object": {"name": "Box", "components": [
            {"type": "RectTransform", "m_sizeDelta": [600, 400]}, {"type": "Image"},
            {"type": "UIMessageBox", "m_textTitle": {"ref": "Title"}, "m_textMessage": {"ref": "Message"},
             "m_buttons": [{"ref": "OK"}, {"ref": "Cancel"}, {"ref": "Yes"}, {"ref": "No"}]}],
            "children": [)" + buttons + R"(
                {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Message", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Link", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}})");
        // The stacking test looks this window up by name to see the dimming background show and
        // hide.
        Window("t/dim", R"({"type": "UIWindow"})");
        MakeManager(true, "t/dim").m_messageBoxPrefab = Asset("t/box");
    }

    // Opens a box whose callback records every answer with the user data it was handed.
    UIMessageBox* Open(int mask, MessageBoxResponse back = MessageBoxResponse::Yes, bool isError = false) {
        return m_manager->OpenMessageBox(
            "Title", "Message", mask, back,
            [this](MessageBoxResponse response, UIMessageBox& box, std::any& data) {
                // any_cast throws if the data is no longer an int, so a box that loses the 42
                // passed below cannot go unnoticed.
                m_answers.push_back({response, &box, std::any_cast<int>(data)});
            },
            std::any(42), isError);
    }

    // The name is looked up from the box's transform and must be one the fixture's template
    // contains.
    static engine::Button* ButtonOf(UIMessageBox& box, const char* name) {
        return box.GetTransform().Find(name)->GetGameObject().GetComponent<engine::Button>();
    }

    struct Answer {
        MessageBoxResponse response;
        // Kept to tell which of several open boxes gave the answer.
        UIMessageBox* box;
        int userData;
    };
    std::vector<Answer> m_answers;
    // Members are built before the constructor body runs, so the log is already listening when the
    // manager is made.
    MessageBoxEventLog m_events;
};

// ------------------------------------------------------------------------------------------------ answers

struct ButtonCase {
    const char* button;
    MessageBoxResponse response;
};

class UIMessageBoxButtons : public UIMessageBoxTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(UIMessageBoxButtons, AnswerReachesTheCallbackAndTheBusAndLeavesTheBoxOpen) {
    UIMessageBox* box = Open(0b1111);
    ASSERT_NE(box, nullptr);
    // Throws away the opening event, so that the check after the press sees the click alone.
    m_events.Drain();
    ButtonOf(*box, GetParam().button)->Press();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].response, GetParam().response);
    EXPECT_EQ(m_answers[0].box, box);
    EXPECT_EQ(m_answers[0].userData, 42);
    EXPECT_THAT(m_events.Drain(), ElementsAre("clicked " + std::to_string(static_cast<int>(GetParam().response))));
    // Gives a close that is put off to a later frame the time to show itself before the box is
    // checked.
    Frames(3);
    EXPECT_TRUE(box->GetGameObject().ActiveInHierarchy()) << "only the opener closes a box";
    EXPECT_FALSE(box->IsRemoved());
    EXPECT_EQ(m_manager->NumOpenMessageBoxes(), 1);
}

INSTANTIATE_TEST_SUITE_P(EachButton, UIMessageBoxButtons,
                         ::testing::Values(ButtonCase {"OK", MessageBoxResponse::OK},
                                           ButtonCase {"Cancel", MessageBoxResponse::Cancel},
                                           ButtonCase {"Yes", MessageBoxResponse::Yes},
                                           ButtonCase {"No", MessageBoxResponse::No}),
                         [](const auto& info) { return std::string(info.param.button); });

struct BackKeyCase {
    const char* name;
    int mask;
    MessageBoxResponse back;
    // False where the key must be swallowed with neither a callback nor an event.
    bool answered;
};

class UIMessageBoxBackKey : public UIMessageBoxTest, public ::testing::WithParamInterface<BackKeyCase> {};

// What counts is whether the back response is exactly one of the four known bits, not whether its
// button is visible.
TEST_P(UIMessageBoxBackKey, AnswersWithTheBackResponseOnlyWhenItIsOneKnownAnswer) {
    UIMessageBox* box = Open(GetParam().mask, GetParam().back);
    ASSERT_NE(box, nullptr);
    m_events.Drain();
    // The key goes in through scripted input and is handled during the frames that follow, unlike
    // in the stacking test, which calls HandleBackKey directly.
    Script().KeyPress(0, engine::Key::Escape);
    Frames(2);
    if (GetParam().answered) {
        ASSERT_EQ(m_answers.size(), 1u);
        EXPECT_EQ(m_answers[0].response, GetParam().back);
        EXPECT_THAT(m_events.Drain(), ElementsAre("clicked " + std::to_string(static_cast<int>(GetParam().back))));
    } else {
        EXPECT_TRUE(m_answers.empty());
        EXPECT_THAT(m_events.Drain(), ElementsAre());
    }
    EXPECT_TRUE(box->GetGameObject().ActiveInHierarchy());
}

// Masks 1 and 0 show that a hidden button's answer still goes out. None, the combination 4 | 8 =
// 12 and the bit 16 have no button index, so they answer nothing.
INSTANTIATE_TEST_SUITE_P(
    Responses, UIMessageBoxBackKey,
    ::testing::Values(BackKeyCase {"DefaultYes", kYesNo, MessageBoxResponse::Yes, true},
                      BackKeyCase {"No", kYesNo, MessageBoxResponse::No, true},
                      BackKeyCase {"CancelNotShown", 1, MessageBoxResponse::Cancel, true},
                      BackKeyCase {"NoButtonsAtAll", 0, MessageBoxResponse::OK, true},
                      BackKeyCase {"None", kYesNo, MessageBoxResponse::None, false},
                      BackKeyCase {"Combination", kYesNo, static_cast<MessageBoxResponse>(kYesNo), false},
                      BackKeyCase {"UnknownBit", kYesNo, static_cast<MessageBoxResponse>(16), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------ buttons and texts

TEST_F(UIMessageBoxTest, MaskShowsExactlyItsButtons) {
    for (int mask : {0, 1, kYesNo, 0b1111}) {
        UIMessageBox* box = Open(mask);
        ASSERT_NE(box, nullptr);
        int i = 0;
        // The names must stay in bit order, because i++ steps once per name and tests the bits 1,
        // 2, 4 and 8 in turn.
        for (const char* name : {"OK", "Cancel", "Yes", "No"}) {
            EXPECT_EQ(ButtonOf(*box, name)->GetGameObject().ActiveSelf(), (mask & (1 << i++)) != 0)
                << name << " with mask " << mask;
        }
        EXPECT_EQ(box->ResponseMask(), mask);
        // Closed on each pass, so that the next mask is not tried with older boxes still stacked
        // below.
        m_manager->CloseMessageBox(box);
    }
}

TEST_F(UIMessageBoxTest, TextsGoWhereTheyBelong) {
    UIMessageBox* box = m_manager->OpenMessageBox("Quit?", "All is saved.", kYesNo, MessageBoxResponse::No, {});
    ASSERT_NE(box, nullptr);
    box->SetButtonText(MessageBoxResponse::No, "Stay");
    // Two bits at once have no single button, so the call must change nothing; the Yes label
    // checked below keeps its template text.
    box->SetButtonText(static_cast<MessageBoxResponse>(kYesNo), "ignored");
    auto textOf = [&](const char* path) {
        return box->GetTransform().Find(path)->GetGameObject().GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(textOf("Title"), "Quit?");
    EXPECT_EQ(textOf("Message"), "All is saved.");
    EXPECT_EQ(textOf("No/Label"), "Stay");
    EXPECT_EQ(textOf("Yes/Label"), "Yes");
    ButtonOf(*box, "No")->Press();   // no callback given: the answer still goes out
    // Nothing was drained earlier, so the opening line with mask 4 | 8 = 12 comes before the click
    // on No, 8.
    EXPECT_THAT(m_events.Drain(), ElementsAre("open info 12", "clicked 8"));
}

// Link is a button inside the box but not in m_buttons, so it would be switched off too if the
// call reached every selectable below the box.
TEST_F(UIMessageBoxTest, SetInteractableTouchesOnlyTheFourButtons) {
    UIMessageBox* box = Open(0b1111);
    box->SetInteractable(false);
    EXPECT_FALSE(box->IsInteractable());
    for (const char* name : {"OK", "Cancel", "Yes", "No"}) EXPECT_FALSE(ButtonOf(*box, name)->IsInteractable()) << name;
    EXPECT_TRUE(ButtonOf(*box, "Link")->IsInteractable());
    box->SetInteractable(true);
    EXPECT_TRUE(ButtonOf(*box, "Yes")->IsInteractable());
}

// ------------------------------------------------------------------------------------------------ stacking and closing

TEST_F(UIMessageBoxTest, SecondBoxBlocksTheFirstUntilClosedAndTheLastCloseClearsEverything) {
    UIMessageBox* first = Open(kYesNo);
    // A different mask and the error flag make this box's bus lines easy to tell from the first
    // one's.
    UIMessageBox* second = Open(1, MessageBoxResponse::OK, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_manager->NumOpenMessageBoxes(), 2);
    EXPECT_FALSE(first->IsInteractable());
    EXPECT_TRUE(second->IsInteractable());
    m_manager->HandleBackKey();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].box, second) << "the back key answers the top box only";

    m_manager->CloseMessageBox(second);
    m_manager->CloseMessageBox(second);   // a second close of the same box is ignored
    EXPECT_EQ(m_manager->NumOpenMessageBoxes(), 1);
    EXPECT_TRUE(first->IsInteractable());
    // One box is still open, so the background has to stay.
    EXPECT_TRUE(m_manager->GetUIElement("t/dim")->GetGameObject().ActiveSelf());

    m_manager->CloseMessageBox(first);
    Frames(2);
    EXPECT_EQ(m_manager->NumOpenMessageBoxes(), 0);
    EXPECT_EQ(m_manager->PopupWindowCount(), 0);
    EXPECT_FALSE(m_manager->GetUIElement("t/dim")->GetGameObject().ActiveSelf()) << "the dimming background hides";
    // The background is hidden yet still listed, while both boxes have left the order.
    EXPECT_THAT(DrawOrder(), ElementsAre("t/dim"));
    // Closing lines repeat the mask and error flag of their own box. The repeated close of the
    // second box adds no line.
    EXPECT_THAT(m_events.Drain(),
                ElementsAre("open info 12", "open error 1", "clicked 1", "close error 1", "close info 12"));
}

TEST_F(UIMessageBoxTest, NoTemplateOpensNothingAndSaysWhy) {
    m_manager->m_messageBoxPrefab = {};
    // Drops earlier log lines, so the message found below must come from this attempt to open a
    // box.
    m_log.Clear();
    EXPECT_EQ(Open(1), nullptr);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "UIManager: cannot open a message box: no message box template is set"));
    EXPECT_EQ(m_manager->NumOpenMessageBoxes(), 0);
    EXPECT_THAT(m_events.Drain(), ElementsAre());
}

}  // namespace
}  // namespace game
