/*
 * Tests the slot machine through a subclass that deals known items, counts stops and records
 * picks. The fixture builds a window template as JSON text, opens it through the window manager
 * and steps frames while it notes when the reels begin to stop and come to rest. The parameterized
 * test checks timing and resting places at several speeds; the others cover the line positions,
 * picking and reopening. Items are told apart by address, since they have no icon.
 */
#include "ui/framework/UISlotMachine.h"

#include "ui/framework/UIFrameworkTestWorld.h"

#include "engine/content/Fields.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>

namespace game {
namespace {

// Hands out its items in turn and takes a pick when told to.
class TestSlotMachine final : public UISlotMachine {
public:
    static void Describe(engine::Fields<TestSlotMachine>& f) { DescribeSlotMachine(f); }

    struct Item final : ISlotItem {
        engine::AssetRef<engine::Sprite> GetIcon() const override { return {}; }
    };
    std::array<Item, 5> items;
    int dealt = 0;
    int stops = 0;
    bool accept = true;
    std::vector<const ISlotItem*> picks;

protected:
    // Deals in turn and wraps round: with five items the sixth deal returns items[0] again, so a
    // full set of six slots can hold one item twice.
    const ISlotItem* GetRandomSlotItem() override { return &items[dealt++ % items.size()]; }
    bool ChooseSlotItem(const ISlotItem& item) override {
        picks.push_back(&item);
        return accept;
    }
    void OnSlotStopped() override { ++stops; }
};

class UISlotMachineTest : public UIFrameworkTestWorld {
protected:
    UISlotMachineTest() {
        // The component type has to be registered under this name before a template that uses it
        // can be opened.
        Content().Components().Register<TestSlotMachine>("TestSlotMachine");
        MakeManager();
    }

    // Three reels at x = -200, 0, 200 with rows at y = 200 (top), 0 (centre) and -200 (bottom).
    TestSlotMachine& Open(float speed, bool reverse, float duration = 0.5f, float delay = 0.5f) {
        std::string images, buttons;
        const char* rows[] = {"Top", "Center", "Bottom"};
        for (int row = 0; row < 3; ++row) {
            for (int reel = 0; reel < 3; ++reel) {
                images += std::string(R"({"name": ")") + rows[row] + std::to_string(reel) +
                          R"(", "components": [{"type": "RectTransform", "m_sizeDelta": [150, 150], "m_anchoredPosition": [)" +
                          std::to_string(200 * (reel - 1)) + ", " + std::to_string(200 - 200 * row) +
                          R"(]}, {"type": "Image"}]}, )";
            }
        }
        // The image entries end in a comma because the buttons follow them in the same array.
        // Buttons put the comma in front of all but the first, so the joined list has no trailing
        // one.
        for (int reel = 0; reel < 3; ++reel) {
            buttons += std::string(reel ? ", " : "") + R"({"name": "Pick)" + std::to_string(reel) +
                       R"(", "components": [{"type": "RectTransform", "m_sizeDelta": [150, 80]}, {"type": "Image"},
                       {"type": "Button"}]})";
        }
        // Builds a reference list by object name: "Top" becomes [{"ref": "Top0"}, {"ref": "Top1"},
        // {"ref": "Top2"}], in reel order. The names must match those given to the images and
        // buttons above.
        auto refs = [](const char* row) {
            std::string list;
            for (int reel = 0; reel < 3; ++reel) {
                list += std::string(reel ? ", " : "") + R"({"ref": ")" + row + std::to_string(reel) + R"("})";
            }
            return "[" + list + "]";
        };
        // A new name per call lets one test open several machines with different settings. The
        // first is "t/slots0", which the reopening test looks up again.
        const std::string name = "t/slots" + std::to_string(m_opened++);
        AddTemplate(name, R"({"object": {"name": "Slots", "components": [
            {"type": "RectTransform", "m_sizeDelta": [800, 800]},
            {"type": "TestSlotMachine", "m_speed": )" + std::to_string(speed) + R"(, "m_reverse": )" +
                              (reverse ? "true" : "false") + R"(, "m_duration": )" + std::to_string(duration) +
                              R"(, "m_slotStopDelay": )" + std::to_string(delay) + R"(, "m_topImages": )" + refs("Top") +
                              R"(, "m_slotImages": )" + refs("Center") + R"(, "m_bottomImages": )" + refs("Bottom") +
                              R"(, "m_slotButtons": )" + refs("Pick") + R"(}],
            "children": [)" + images + buttons + "]}}");
        m_machine = dynamic_cast<TestSlotMachine*>(
            m_manager->ActivateUniqueUIElement(*Content().FindTemplate(name), UILifeTime::Permanent, false, 4));
        EXPECT_NE(m_machine, nullptr);
        return *m_machine;
    }

    // Starting from all = true and any = false, a mix of shown and hidden buttons ends as all =
    // false, any = true and fails the expectation. An empty button list fails it too.
    bool ButtonsVisible() const {
        bool all = true, any = false;
        for (const auto& button : m_machine->m_slotButtons) {
            all = all && button->GetGameObject().ActiveInHierarchy();
            any = any || button->GetGameObject().ActiveInHierarchy();
        }
        EXPECT_EQ(all, any) << "the pick buttons come and go together";
        return all;
    }

    // Times are seconds since RunUntilStopped began, so the -1 start value can't be mistaken for a
    // real one and means "not seen yet".
    struct ReelTimes {
        std::array<double, 3> stopping {-1, -1, -1};   // real time at which a reel began to stop
        std::array<double, 3> stopped {-1, -1, -1};    // and at which all its slots had stopped
    };

    // Runs frames until the machine stops, noting when each reel began to stop and had stopped; false after 20 s.
    bool RunUntilStopped(ReelTimes& times) {
        times = {};
        const double start = GetTime().RealtimeSinceStartup();
        // 1200 frames are 20 s at 60 frames a second; the limit turns a machine that doesn't stop
        // into a failed test instead of an endless loop.
        for (int frame = 0; frame < 1200; ++frame) {
            Frames(1);
            const double now = GetTime().RealtimeSinceStartup() - start;
            for (const UISlotMachine::Slot& slot : m_machine->GetCurrentSlots()) {
                double& stopping = times.stopping[slot.ColumnIndex()];
                // The first slot of a reel to leave Spinning sets the time for the whole reel;
                // later frames leave it alone because it is no longer negative.
                if (stopping < 0 && slot.State != SlotState::Spinning) stopping = now;
            }
            for (int reel = 0; reel < 3; ++reel) {
                if (times.stopped[reel] < 0 && m_machine->GetResultSlot(reel)) times.stopped[reel] = now;
            }
            // Tested after both times are recorded, so the frame in which the last reel comes to
            // rest is still noted.
            if (m_machine->GetState() != UISlotMachine::State::Spinning) return true;
        }
        return false;
    }

    TestSlotMachine* m_machine = nullptr;
    int m_opened = 0;
};

// ------------------------------------------------------------------------------------------------ spinning and stopping

struct SpinCase {
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    float speed;
    bool reverse;
    // Seconds of free spinning before the first reel may begin to stop.
    float duration;
    // Least number of seconds between the moments at which neighbouring reels begin to stop.
    float delay;
};

class UISlotMachineStops : public UISlotMachineTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(UISlotMachineStops, ReelsStopLeftToRightOnTheCentreLineAtLeastTheDelayApart) {
    const SpinCase& c = GetParam();
    TestSlotMachine& machine = Open(c.speed, c.reverse, c.duration, c.delay);
    // Three reels with two slots apiece: at rest one is centred and the other waits on an outer
    // line.
    EXPECT_EQ(machine.GetCurrentSlots().size(), 6u);
    EXPECT_FALSE(ButtonsVisible());
    ReelTimes times;
    ASSERT_TRUE(RunUntilStopped(times));

    EXPECT_EQ(machine.GetState(), UISlotMachine::State::Stopped);
    EXPECT_TRUE(machine.AllSlotsStopped());
    EXPECT_TRUE(ButtonsVisible());
    EXPECT_EQ(machine.stops, 3) << "one stop at the centre per reel";
    EXPECT_GE(times.stopping[0], c.duration - 1e-3) << "free spinning lasts its duration";
    // With a delay of 0.5, a reel 0 that begins to stop at 0.52 s keeps reel 1 from beginning
    // before 1.02 s, less a millisecond for rounding. A reel must also have come to rest before
    // its neighbour begins, which makes the gap longer when slots are slow.
    for (int reel = 1; reel < 3; ++reel) {
        EXPECT_GE(times.stopping[reel] - times.stopping[reel - 1], c.delay - 1e-3) << "reel " << reel;
        // Equality is allowed because both times are sampled once a frame: one reel may come to
        // rest and the next begin to stop in the same frame.
        EXPECT_LE(times.stopped[reel - 1], times.stopping[reel]) << "reel " << reel << " waits for the one before";
        EXPECT_LT(times.stopped[reel - 1], times.stopped[reel]) << "reel " << reel;
    }
    for (int reel = 0; reel < 3; ++reel) {
        const ISlotItem* centred = nullptr;
        for (const UISlotMachine::Slot& slot : machine.GetCurrentSlots()) {
            if (slot.ColumnIndex() != reel) continue;
            // Compared exactly on purpose: a stopped slot must be put on the line itself, not left
            // a fraction of a frame's travel away from it.
            if (slot.PositionY() == machine.CenterPositionY()) {
                EXPECT_EQ(centred, nullptr) << "reel " << reel << " has two centred slots";
                centred = slot.Item();
            } else {
                EXPECT_THAT(slot.PositionY(), ::testing::AnyOf(machine.TopPositionY(), machine.BottomPositionY()))
                    << "reel " << reel << ": the other slot waits out of sight";
            }
        }
        EXPECT_NE(centred, nullptr) << "reel " << reel;
        EXPECT_EQ(machine.GetResultSlot(reel), centred) << "reel " << reel;
    }
}

// The last argument names the cases, so a failure reads as Reels/UISlotMachineStops with the
// ending /SlowReels instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Reels, UISlotMachineStops,
                         ::testing::Values(SpinCase {"Down", 1500.f, false, 0.5f, 0.5f},
                                           SpinCase {"Up", 1500.f, true, 0.5f, 0.5f},
                                           // a slot takes longer than the delay to reach the centre
                                           SpinCase {"SlowReels", 150.f, false, 0.3f, 0.2f},
                                           SpinCase {"FastReelsNoDelay", 6000.f, false, 0.2f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The outer rows sit at 200 and -200, so the lines are expected at 202 and -202. Spinning down
// hides the bottom images and spinning up hides the top ones.
TEST_F(UISlotMachineTest, LinesLieTwoUnitsBeyondTheOuterRowsAndTheUnusedRowIsHidden) {
    TestSlotMachine& down = Open(1000.f, false);
    EXPECT_FLOAT_EQ(down.TopPositionY(), 202.f);
    EXPECT_FLOAT_EQ(down.CenterPositionY(), 0.f);
    EXPECT_FLOAT_EQ(down.BottomPositionY(), -202.f);
    EXPECT_FALSE(down.m_bottomImages[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(down.m_topImages[1]->GetGameObject().ActiveSelf());
    TestSlotMachine& up = Open(1000.f, true);
    EXPECT_FALSE(up.m_topImages[2]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(up.m_bottomImages[2]->GetGameObject().ActiveSelf());
}

// ------------------------------------------------------------------------------------------------ picking

TEST_F(UISlotMachineTest, PickTakesTheCentredItemOfItsReelAndClosesWhenAccepted) {
    TestSlotMachine& machine = Open(1500.f, false);
    // Pressed right after opening, before a frame has run, so the reels are still spinning and
    // there is no result to take.
    machine.m_slotButtons[0]->Press();
    EXPECT_TRUE(machine.picks.empty()) << "no pick while spinning";
    EXPECT_EQ(machine.GetResultSlot(2), nullptr);
    ReelTimes times;
    ASSERT_TRUE(RunUntilStopped(times));

    // A refusal comes first because an accepted pick ends the round; the same machine can then
    // show that a second press is still heard.
    machine.accept = false;
    machine.m_slotButtons[1]->Press();
    ASSERT_EQ(machine.picks.size(), 1u);
    EXPECT_EQ(machine.picks[0], machine.GetResultSlot(1));
    EXPECT_EQ(machine.GetState(), UISlotMachine::State::Stopped) << "a refused pick keeps the machine waiting";
    EXPECT_TRUE(ButtonsVisible());

    machine.accept = true;
    machine.m_slotButtons[2]->Press();
    ASSERT_EQ(machine.picks.size(), 2u);
    EXPECT_EQ(machine.picks[1], machine.GetResultSlot(2));
    EXPECT_EQ(machine.GetState(), UISlotMachine::State::ChosenBuff);
    // The press comes before any frame has run, so it is the ChosenBuff state that must turn it
    // away, not the closed window.
    machine.m_slotButtons[0]->Press();
    EXPECT_EQ(machine.picks.size(), 2u) << "one pick only";
    Frames(2);
    EXPECT_FALSE(machine.GetGameObject().ActiveSelf()) << "closed through the window manager";
}

TEST_F(UISlotMachineTest, ReopeningSpinsAgainWithNewItems) {
    TestSlotMachine& machine = Open(1500.f, false);
    ReelTimes times;
    ASSERT_TRUE(RunUntilStopped(times));
    machine.m_slotButtons[0]->Press();
    // Gives the window time to close, so that the activation below opens it again.
    Frames(2);
    const int dealt = machine.dealt;
    const engine::Template& source = *Content().FindTemplate("t/slots0");
    // The same template must give back the same object, which is why the counters carry over from
    // the first round and are compared with their earlier values.
    ASSERT_EQ(m_manager->ActivateUniqueUIElement(source, UILifeTime::Permanent, false, 4), &machine);
    EXPECT_EQ(machine.GetState(), UISlotMachine::State::Spinning);
    EXPECT_FALSE(ButtonsVisible());
    EXPECT_GE(machine.dealt, dealt + 6) << "every slot gets a new item";
    for (const UISlotMachine::Slot& slot : machine.GetCurrentSlots()) EXPECT_EQ(slot.State, SlotState::Spinning);
    ASSERT_TRUE(RunUntilStopped(times));
    // Three stops from the first round plus three from the second.
    EXPECT_EQ(machine.stops, 6);
}

}  // namespace
}  // namespace game
