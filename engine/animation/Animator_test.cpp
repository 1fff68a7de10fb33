/*
 * Drives a small character in a TestWorld and checks what its Animator does frame by frame, from
 * state changes, exit times and conditions to cross-fades, layer weights, clip events, ids and
 * disabling. A test adds JSON clips and a controller, spawns a knight that names the controller,
 * sets parameters, steps frames, then reads states or part transforms. Parameters take effect in
 * the next frame's evaluation, so a test steps at least one frame between setting one and looking
 * for the resulting state. Durations in the JSON are seconds, and the expected frame counts assume
 * 60 frames a second.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Base of the fixtures below: a world with the animation system, its components and its data types
// in place, so a test only has to add content and spawn.
class AnimatorTest : public TestWorld {
protected:
    AnimatorTest() {
        // The engine takes ownership of the system; m_system only borrows it, to ask for the
        // number of animators.
        m_system = &GetEngine().AddSystem(std::make_unique<AnimationSystem>());
        RegisterAnimationComponents(Content().Components());
        RegisterAnimationDataTypes(Content());
    }

    // A character of primitive parts with a controller named `controller`.
    Animator& Spawn(const std::string& controller) {
        // The controller's name is spliced into the JSON as it stands, so it must not need
        // escaping. The positions given here are the rest pose that later tests expect to see
        // again, such as Body at (0, 1, 0) and LegL at (-0.2, 0.5, 0). Tests add the controller
        // and its clips before they call Spawn.
        AddTemplate("knight", R"({"object": {"name": "Knight",
            "components": [{"type": "Animator", "m_controller": ")" + controller + R"("}],
            "children": [{"name": "Body", "position": [0, 1, 0], "children": [
                            {"name": "Torso", "position": [0, 0.5, 0], "children": [
                                {"name": "ArmR", "position": [0.4, 0, 0]}]}]},
                         {"name": "LegL", "position": [-0.2, 0.5, 0]},
                         {"name": "LegR", "position": [0.2, 0.5, 0]}]}})");
        // The returned Animator is a reference into the instantiated object, so it is good only as
        // long as that object lives.
        GameObject& knight = Instantiate(*Content().FindTemplate("knight"));
        return *knight.GetComponent<Animator>();
    }
    // The path runs from the animator's own object with slashes between names, like the track
    // paths in the clips. The result is dereferenced unchecked, so the part must exist in the
    // template.
    Transform& Part(Animator& animator, const char* path) { return *animator.GetTransform().Find(path); }

    // Frames until the predicate holds; the number of frames it took, or -1.
    int FramesUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        // The predicate is tested before the first frame, so a condition that already holds gives
        // 0 and no time passes. The bound is inclusive: with 600 frames allowed there are 601
        // tests. A predicate may also act, as the exit time test does when it sets a parameter in
        // it.
        for (int i = 0; i <= maxFrames; ++i) {
            if (predicate()) return i;
            Frames(1);
        }
        return -1;
    }

    // Owned by the engine.
    AnimationSystem* m_system;
};

// Pairs of asset name and JSON, added in this order so that the clips are there before the
// controller that refers to them. The controller must stay at index 3, where the id test picks it
// out to make a copy. On the Torso layer "Idle" has no clip, so in that state the arm shows its
// rest pose, and it is listed second but named as defaultState, which tells a named default from a
// first state.
constexpr const char* kKnightClips[][2] = {
    {"anim/idle", R"({"data": "AnimationClip", "values": {"length": 1, "tracks": [
        {"path": "Body", "position": [[0, [0, 1, 0]], [0.5, [0, 1.05, 0]], [1, [0, 1, 0]]]}]}})"},
    {"anim/walk", R"({"data": "AnimationClip", "values": {"length": 0.8, "tracks": [
        {"path": "LegL", "rotation": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]]]},
        {"path": "LegR", "rotation": [[0, [-30, 0, 0]], [0.4, [30, 0, 0]], [0.8, [-30, 0, 0]]]}]}})"},
    // Up, over and down to a follow-through that differs from the rest pose.
    {"anim/swing", R"({"data": "AnimationClip", "values": {"length": 0.5, "loop": false, "tracks": [
        {"path": "Body/Torso/ArmR", "rotation": [[0, [-30, 0, 0]], [0.25, [-120, 0, 0]], [0.5, [-60, 0, 0]]]}]}})"},
    {"anim/knight", R"({"data": "AnimatorController", "values": {
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Swing", "type": "Bool"}],
        "layers": [
            {"name": "Base", "states": [
                {"name": "Idle", "clip": "anim/idle", "transitions": [{"to": "Walk", "duration": 0.2,
                    "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
                {"name": "Walk", "clip": "anim/walk", "transitions": [{"to": "Idle", "duration": 0.2,
                    "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]}]},
            {"name": "Torso", "defaultState": "Idle", "states": [
                {"name": "Swing Axe", "clip": "anim/swing", "transitions": [
                    {"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]},
                {"name": "Idle", "transitions": [{"to": "Swing Axe", "duration": 0.05,
                    "conditions": [{"parameter": "Swing", "mode": "If"}]}]}]}]}})"},
};

// Covers a whole one-shot action on an upper layer: a short pulse starts it, it plays to its end
// on its own, and the layer falls back to rest while the base layer keeps its state.
TEST_F(AnimatorTest, SwingAxeOnTheTorsoLayerPlaysFromABoolPulseAndReturns) {
    for (const auto& [name, json] : kKnightClips) AddContent(name, json);
    Animator& knight = Spawn("anim/knight");
    Transform& arm = Part(knight, "Body/Torso/ArmR");
    // Layer lookup gives an optional; it is dereferenced directly because the controller above
    // does have a Torso layer.
    const int torso = *knight.GetLayerIndex("Torso");
    Frames(5);
    EXPECT_TRUE(knight.IsInState("Torso", "Idle"));
    EXPECT_LT(Angle(arm.LocalRotation(), Quaternion()), 0.01f);

    // One frame of "Swing" is enough: the transition starts in that frame's evaluation.
    ASSERT_TRUE(knight.SetBool("Swing", true));
    Frames(1);
    knight.SetBool("Swing", false);
    // Clearing the Bool does not cancel the fade: once a transition has started, its conditions no
    // longer matter. Until the fade ends the destination is only the next state, and IsInState
    // turns true for it afterwards.
    EXPECT_TRUE(knight.IsInTransition(torso));
    EXPECT_EQ(knight.GetNextStateName(torso), "Swing Axe");
    EXPECT_LE(FramesUntil([&] { return knight.IsInState("Torso", "Swing Axe"); }), 4);   // 0.05 s fade

    // Mid-swing the arm is raised the clip's 120 degrees.
    ASSERT_GE(FramesUntil([&] { return *knight.GetNormalizedTime(torso) >= 0.5f; }), 0);
    // The loop above stops up to one frame past the peak. From there the arm drops 60 degrees in
    // 0.25 s, which is 4 degrees a frame, so 8 leaves room for that overshoot.
    EXPECT_LT(Angle(arm.LocalRotation(), Euler(-120, 0, 0)), 8.f);
    EXPECT_TRUE(knight.IsInState("Base", "Idle"));   // the base layer carries on underneath

    // Back to Idle once the swing has played through, fading out over 0.1 s to the rest pose.
    const int frames = FramesUntil([&] { return knight.IsInState("Torso", "Idle"); });
    // About 15 frames of swing and 6 of fade are left, 21 in all; the limits leave slack on both
    // sides.
    EXPECT_GE(frames, 12);   // the remaining quarter second of the swing plus the fade, in 1/60 s frames
    EXPECT_LE(frames, 24);
    // Checked as soon as Idle becomes the current state, so the fade must have ended at the rest
    // pose by then and not a frame later.
    EXPECT_LT(Angle(arm.LocalRotation(), Quaternion()), 0.01f);
    Frames(60);
    EXPECT_TRUE(knight.IsInState("Torso", "Idle"));   // the pulse is over: no second swing
}

// Follows the base layer through a full round: the fade into Walk, the looping clip and the fade
// back when Speed falls under the threshold.
TEST_F(AnimatorTest, BaseLayerWalksWhileSpeedIsUp) {
    for (const auto& [name, json] : kKnightClips) AddContent(name, json);
    Animator& knight = Spawn("anim/knight");
    Transform& leg = Part(knight, "LegL");
    knight.SetFloat("Speed", 2.f);
    // The 0.2 s fade is 12 frames; the frame that starts it and one more are allowed on top.
    EXPECT_LE(FramesUntil([&] { return knight.IsInState("Base", "Walk"); }), 14);
    // A quarter of the way into the cycle the left leg passes straight down, half way it swings back.
    ASSERT_GE(FramesUntil([&] { return *knight.GetNormalizedTime(0) >= 1.5f; }), 0);
    // The leg turns 60 degrees in 0.4 s, or 2.5 degrees a frame, so stopping up to one frame late
    // stays within 3.
    EXPECT_LT(Angle(leg.LocalRotation(), Euler(-30, 0, 0)), 3.f);
    EXPECT_EQ(leg.LocalPosition(), Vector3(-0.2f, 0.5f, 0));   // rotation only: the position is left alone
    knight.SetFloat("Speed", 0.f);
    EXPECT_LE(FramesUntil([&] { return knight.IsInState("Base", "Idle"); }), 14);
}

// ------------------------------------------------------------------------------------------------ exit time

struct ExitCase {
    // One transition from A to B, described by its exit time and by the moment its condition comes
    // true.
    const char* name;
    bool loop;
    bool hasExitTime;
    // Counted in passes of the clip. The clip is 1 s long, so the number is also the time in
    // seconds.
    float exitTime;
    float goAt;         // when the Go condition becomes true (seconds); negative: the transition has no condition
    float expectedAt;   // when the state machine should be in B
};

class AnimatorExitTime : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AnimatorExitTime, LeavesAtTheExpectedMoment) {
    const ExitCase& c = GetParam();
    // The loop flag decides what happens after the first second: a looping clip starts again, one
    // that does not loop holds its last pose.
    AddContent("anim/a", std::string(R"({"data": "AnimationClip", "values": {"length": 1, "loop": )") +
                             (c.loop ? "true" : "false") + R"(, "tracks": [{"path": "", "scale": [[0, [1, 1, 1]]]}]}})");
    // A row without a condition must have an exit time, since the loader refuses a transition that
    // has neither; the three rows with a negative goAt do.
    const std::string conditions =
        c.goAt < 0 ? "[]" : R"([{"parameter": "Go", "mode": "If"}])";
    // The duration of 0 makes B current in the very frame the transition is taken, so the measured
    // time is the exit moment without a fade on top. std::to_string writes 0.5 as 0.500000, which
    // JSON reads as the same number.
    AddContent("anim/machine", R"({"data": "AnimatorController", "values": {
        "parameters": [{"name": "Go", "type": "Bool"}],
        "layers": [{"name": "Base", "states": [
            {"name": "A", "clip": "anim/a", "transitions": [{"to": "B", "duration": 0,
                "hasExitTime": )" + std::string(c.hasExitTime ? "true" : "false") +
                                   R"(, "exitTime": )" + std::to_string(c.exitTime) +
                                   R"(, "conditions": )" + conditions + R"(}]},
            {"name": "B"}]}]}})");
    Animator& animator = Spawn("anim/machine");
    const int frames = FramesUntil([&] {
        // Runs before each frame, so Go is seen by the first frame after goAt. The 1e-4 keeps a
        // game time that lands a rounding error short of goAt from costing another frame. Go is
        // never cleared, so a late condition stays true while the loop comes round.
        if (c.goAt >= 0 && GetTime().GameTime() >= c.goAt - 1e-4) animator.SetBool("Go", true);
        return animator.IsInState("Base", "B");
    });
    // Stops on a timeout, where the game time would say nothing about the transition.
    ASSERT_GE(frames, 0);
    // One and a half frames, 25 ms, cover the frame on which the change becomes visible plus
    // rounding.
    EXPECT_NEAR(GetTime().GameTime(), c.expectedAt, 1.5 / 60.0);
}

// An exit time below one comes round in each pass of a loop: with 0.5 and Go at 0.7 s, the first
// exit point has gone by and the next is at 1.5 s. An exit time of 1.5 means the middle of the
// second pass and must not be folded back to 0.5 s. Without an exit time the condition alone
// decides, so A is left at 0.3 s in mid-clip.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorExitTime,
    ::testing::Values(ExitCase{"exit_time_alone_on_a_clip_that_holds", false, true, 1.f, -1.f, 1.f},
                      ExitCase{"exit_time_below_one_on_a_loop", true, true, 0.5f, -1.f, 0.5f},
                      ExitCase{"exit_time_past_the_first_loop", true, true, 1.5f, -1.f, 1.5f},
                      // Too late for this loop's exit point: the loop waits for the next one.
                      ExitCase{"late_condition_on_a_loop_waits_a_pass", true, true, 0.5f, 0.7f, 1.5f},
                      // A clip that holds its last pose stays past its exit time, so it leaves at once.
                      ExitCase{"late_condition_on_a_held_clip_goes_at_once", false, true, 0.5f, 0.7f, 0.7f},
                      ExitCase{"condition_without_exit_time", true, false, 1.f, 0.3f, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------ conditions

struct ConditionCase {
    // One condition on a parameter "P", the value given to it and whether the transition must be
    // taken.
    const char* name;
    const char* type;
    const char* mode;
    // Written to the JSON as a decimal number for each type, so an Int threshold of 2 appears as
    // 2.000000.
    float threshold;
    // Called once after the spawn and before the only frame. An empty function leaves the
    // parameter at its initial value.
    std::function<void(Animator&)> set;
    bool fires;
};

class AnimatorCondition : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorCondition, FiresOnlyWhenItHolds) {
    const ConditionCase& c = GetParam();
    // A has no clip and the transition has no exit time, so the condition alone decides. With a
    // duration of 0 a single frame is enough to see B as the current state.
    AddContent("anim/machine", std::string(R"({"data": "AnimatorController", "values": {
        "parameters": [{"name": "P", "type": ")") + c.type + R"("}],
        "layers": [{"name": "Base", "states": [
            {"name": "A", "transitions": [{"to": "B", "duration": 0,
                "conditions": [{"parameter": "P", "mode": ")" + c.mode + R"(", "threshold": )" +
                                   std::to_string(c.threshold) + R"(}]}]},
            {"name": "B"}]}]}})");
    Animator& animator = Spawn("anim/machine");
    c.set(animator);
    Frames(1);
    EXPECT_EQ(animator.IsInState("Base", "B"), c.fires);
}

// Greater is strict: 0.5 against 0.5 must not fire, and 0.5 is exact in binary, so no rounding
// blurs that row. The rows that set nothing rely on the initial values: an Int starts at 0, which
// is why NotEqual 0 fails, and a Bool starts false, which makes IfNot fire and If not.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorCondition,
    ::testing::Values(
        ConditionCase{"float_greater", "Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
        ConditionCase{"float_equal_is_not_greater", "Float", "Greater", 0.5f,
                      [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        ConditionCase{"float_less", "Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
        ConditionCase{"int_greater", "Int", "Greater", 2.f, [](Animator& a) { a.SetInteger("P", 3); }, true},
        ConditionCase{"int_equals", "Int", "Equals", 2.f, [](Animator& a) { a.SetInteger("P", 2); }, true},
        ConditionCase{"int_equals_other", "Int", "Equals", 2.f, [](Animator& a) { a.SetInteger("P", 3); }, false},
        ConditionCase{"int_not_equal", "Int", "NotEqual", 2.f, [](Animator& a) { a.SetInteger("P", 3); }, true},
        ConditionCase{"int_not_equal_same", "Int", "NotEqual", 0.f, [](Animator&) {}, false},
        ConditionCase{"bool_if", "Bool", "If", 0.f, [](Animator& a) { a.SetBool("P", true); }, true},
        ConditionCase{"bool_if_unset", "Bool", "If", 0.f, [](Animator&) {}, false},
        ConditionCase{"bool_if_not", "Bool", "IfNot", 0.f, [](Animator&) {}, true},
        ConditionCase{"trigger_set", "Trigger", "If", 0.f, [](Animator& a) { a.SetTrigger("P"); }, true},
        ConditionCase{"trigger_reset_before_the_frame", "Trigger", "If", 0.f,
                      [](Animator& a) {
                          a.SetTrigger("P");
                          // Undone before a frame has looked at it, the trigger must leave nothing
                          // behind that could still fire.
                          a.ResetTrigger("P");
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------ any state

constexpr const char* kHurtMachine = R"({"data": "AnimatorController", "values": {
    "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Stagger", "type": "Trigger"},
                   {"name": "Speed", "type": "Float"}],
    "layers": [{"name": "Base",
        "states": [
            {"name": "Idle", "transitions": [{"to": "Walk", "duration": 0,
                "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
            {"name": "Walk"},
            {"name": "Hurt", "length": 0.5, "transitions": [{"to": "Idle", "hasExitTime": true, "duration": 0}]}],
        "anyStateTransitions": [
            {"to": "Hurt", "duration": 0, "conditions": [{"parameter": "Hit", "mode": "If"}]},
            {"to": "Hurt", "duration": 0, "canTransitionToSelf": true,
             "conditions": [{"parameter": "Stagger", "mode": "If"}]}]}]}})";

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateAndConsumesItsTrigger) {
    // In this machine Hurt has a length but no clip, so its exit time runs on that length. Only
    // the Stagger transition may re-enter Hurt; the Hit one may not.
    AddContent("anim/hurt", kHurtMachine);
    Animator& animator = Spawn("anim/hurt");
    animator.SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Base", "Hurt"));
    // GetBool also reads triggers. The comparison with false fails on an empty optional too, so it
    // proves that the parameter was found and is unset.
    EXPECT_EQ(animator.GetBool("Hit"), false);   // used up by the transition

    // Hurt's 0.5 s are 30 frames, which leaves 10 to spare. Speed is still 0, so Idle cannot have
    // moved on to Walk meanwhile.
    Frames(40);   // Hurt lasts 0.5 s
    ASSERT_TRUE(animator.IsInState("Base", "Idle"));
    animator.SetFloat("Speed", 1.f);
    Frames(1);
    ASSERT_TRUE(animator.IsInState("Base", "Walk"));
    // Walk has no transitions of its own, so only the any-state one can lead out of it.
    animator.SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Base", "Hurt"));
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsOwnStateOnlyWhenAllowed) {
    AddContent("anim/hurt", kHurtMachine);
    Animator& animator = Spawn("anim/hurt");
    animator.SetTrigger("Hit");
    // The first frame enters Hurt and the other 15 play 0.25 s of its 0.5 s, so the normalized
    // time is near 0.5.
    Frames(16);
    ASSERT_TRUE(animator.IsInState("Base", "Hurt"));
    const float halfWay = *animator.GetNormalizedTime(0);
    EXPECT_GT(halfWay, 0.4f);

    animator.SetTrigger("Hit");   // not allowed to restart Hurt: it waits, still set
    Frames(1);
    EXPECT_GT(*animator.GetNormalizedTime(0), halfWay);
    // Only a transition that is taken uses up its trigger, so a refused one leaves it set.
    EXPECT_EQ(animator.GetBool("Hit"), true);
    // Clears the waiting Hit, so that Stagger alone can explain what the next frame does.
    animator.ResetTrigger("Hit");

    animator.SetTrigger("Stagger");   // allowed: Hurt starts over
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Base", "Hurt"));
    // One frame is 1/30 of Hurt, so a state that has just restarted is well below 0.1; one that
    // had carried on would be past 0.5.
    EXPECT_LT(*animator.GetNormalizedTime(0), 0.1f);
}

// ------------------------------------------------------------------------------------------------ blending

class AnimatorBlend : public AnimatorTest {
protected:
    // Runs after the base constructor has registered the data types. Each clip holds a single key
    // and so a constant pose, which lets a test read the blend weight straight from Body: x goes
    // from 0 in Left to 10 in Right, and Up puts y at 4.
    AnimatorBlend() {
        AddContent("anim/left", R"({"data": "AnimationClip", "values": {"tracks": [
            {"path": "Body", "position": [[0, [0, 0, 0]]]}]}})");
        AddContent("anim/right", R"({"data": "AnimationClip", "values": {"tracks": [
            {"path": "Body", "position": [[0, [10, 0, 0]]]}]}})");
        AddContent("anim/turn", R"({"data": "AnimationClip", "values": {"tracks": [
            {"path": "Body", "rotation": [[0, [0, 90, 0]]]}]}})");
        AddContent("anim/up", R"({"data": "AnimationClip", "values": {"tracks": [
            {"path": "Body", "position": [[0, [0, 4, 0]]]}]}})");
        AddContent("anim/blend", R"({"data": "AnimatorController", "values": {
            "parameters": [{"name": "Go", "type": "Bool"}, {"name": "Turn", "type": "Bool"}],
            "layers": [
                {"name": "Base", "states": [
                    {"name": "Left", "clip": "anim/left", "transitions": [{"to": "Right", "duration": 0.5,
                        "conditions": [{"parameter": "Go", "mode": "If"}]}]},
                    {"name": "Right", "clip": "anim/right", "transitions": [{"to": "Turn", "duration": 0.5,
                        "conditions": [{"parameter": "Turn", "mode": "If"}]}]},
                    {"name": "Turn", "clip": "anim/turn"}]},
                {"name": "Over", "weight": 0, "states": [{"name": "Up", "clip": "anim/up"}]}]}})");
    }
};

TEST_F(AnimatorBlend, CrossFadeMovesLinearlyFromSourceToDestination) {
    Animator& animator = Spawn("anim/blend");
    Transform& body = Part(animator, "Body");
    Frames(1);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, 0.f);
    animator.SetBool("Go", true);
    Frames(1);   // the fade starts with this frame's evaluation, at weight 0
    EXPECT_NEAR(body.LocalPosition().x, 0.f, 1e-4f);
    // The 0.5 s fade spans 30 frames, so frame n has weight n / 30: x is 5 at frame 15. Frame 30
    // is left to the checks after the loop, which ask for exactly 10 and for Right as the current
    // state.
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        if (frame < 30) { EXPECT_NEAR(body.LocalPosition().x, 10.f * frame / 30.f, 1e-3f) << "frame " << frame; }
    }
    EXPECT_TRUE(animator.IsInState("Base", "Right"));
    EXPECT_FLOAT_EQ(body.LocalPosition().x, 10.f);
}

TEST_F(AnimatorBlend, ChannelTheDestinationLeavesAloneFadesBackToTheRestPose) {
    Animator& animator = Spawn("anim/blend");
    Transform& body = Part(animator, "Body");
    animator.SetBool("Go", true);
    // One frame starts the fade and 30 complete it; the rest is margin, so the next fade begins
    // from Right alone.
    Frames(40);
    ASSERT_TRUE(animator.IsInState("Base", "Right"));
    animator.SetBool("Turn", true);
    // The first of the 16 frames starts the fade at weight 0 and 15 more bring it to 0.5. Turn has
    // no position track, so x heads from 10 to the rest value 0 and reads 5, while the yaw is half
    // of 90.
    Frames(16);   // half way through a 0.5 s fade to a state that only turns
    EXPECT_NEAR(body.LocalPosition().x, 5.f, 0.2f);
    EXPECT_NEAR(EulerAngles(body.LocalRotation()).y, 45.f, 3.f);
    Frames(30);
    EXPECT_NEAR(body.LocalPosition().x, 0.f, 1e-4f);   // Body's rest position (the template puts it at 0, 1, 0)
    // This axis tells the rest pose from the origin: Right holds y at 0, and only the template has
    // it at 1.
    EXPECT_NEAR(body.LocalPosition().y, 1.f, 1e-4f);
}

// Over has a position track for Body just as the base layer does, so its weight shows directly in
// y.
TEST_F(AnimatorBlend, LayerWeightBlendsOverTheLayersBelow) {
    Animator& animator = Spawn("anim/blend");
    Transform& body = Part(animator, "Body");
    const int over = *animator.GetLayerIndex("Over");
    Frames(1);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 0.f);   // Left puts the body at the origin; Over weighs nothing
    ASSERT_TRUE(animator.SetLayerWeight(over, 0.25f));
    Frames(1);
    // From y 0 in the layer below to 4 in Up, a weight of 0.25 gives 0 + 0.25 * 4 = 1.
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 1.f);
    // Out of range is clamped at run time, whereas a weight above 1 in the asset is a load error.
    // Unclamped, 3 would push y to 12.
    animator.SetLayerWeight(over, 3.f);   // clamped to 1
    Frames(1);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 4.f);
    // The stored weight is the clamped one too, so a caller reads back what is applied.
    EXPECT_EQ(animator.GetLayerWeight(over), 1.f);
}

// ------------------------------------------------------------------------------------------------ lookups and culling

// ------------------------------------------------------------------------------------------------ clip events

struct ClipEventCase {
    // One set of events on a 0.5 s clip and the number of "step" reports expected from it.
    const char* name;
    bool loop;
    // A JSON array, spliced into the clip as written.
    const char* events;   // of a 0.5 s clip
    float speed;          // the animator's
    int expected;         // events reported in 185 frames of 1/60 s (just over six passes at speed 1)
};

class AnimatorClipEvents : public AnimatorTest, public ::testing::WithParamInterface<ClipEventCase> {};

// A counted event must come once per pass of its clip, whatever the frame length and the playback speed.
TEST_P(AnimatorClipEvents, ReportsEachEventOncePerPass) {
    const ClipEventCase& c = GetParam();
    AddContent("anim/steps", std::string(R"({"data": "AnimationClip", "values": {"length": 0.5, "loop": )") +
                                 (c.loop ? "true" : "false") + R"(, "events": )" + c.events + R"(, "tracks": [
        {"path": "LegL", "rotation": [[0, [30, 0, 0]], [0.25, [-30, 0, 0]], [0.5, [30, 0, 0]]]}]}})");
    AddContent("anim/walker", R"({"data": "AnimatorController", "values": {"layers": [
        {"name": "Base", "states": [{"name": "Walk", "clip": "anim/steps"}]}]}})");
    Animator& walker = Spawn("anim/walker");
    // Set before the first frame, so the whole run plays at one speed.
    walker.m_speed = c.speed;
    const std::optional<int> step = walker.FindClipEvent("step");
    // Fatal on failure, because the subscriber below dereferences the id.
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(walker.FindClipEvent("jump"), std::nullopt);
    int steps = 0, others = 0;
    // Both branches of the conditional are int variables, so its result can be added to. The
    // subscription is declared after the counters and the id it refers to, and is therefore
    // destroyed before them.
    const Subscription counting = walker.OnClipEvent().Subscribe([&](int id) { (id == *step ? steps : others) += 1; });
    Frames(185);
    EXPECT_EQ(steps, c.expected);
    const bool lands = std::string_view(c.events).find("land") != std::string_view::npos;
    // Only two rows contain "land": at speed 1 the looping clip passes it six times, the held clip
    // once.
    EXPECT_EQ(others, lands ? (c.loop ? 6 : 1) : 0);
}

// At speed 1, 185 frames are 3.08 s: six full passes and the start of a seventh. An event at 0 is
// met seven times and one at 0.25 six times, hence 13. At speed 2 that becomes 12.3 passes, so 13
// + 12 = 25. An event at 0.1 would need 3.1 s for its seventh report and stays at 6. At speed 60 a
// frame covers 1 s, two whole passes, yet reports the event once, giving 185.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorClipEvents,
    ::testing::Values(
        ClipEventCase{"two_contacts_a_pass", true, R"([{"time": 0, "name": "step"}, {"time": 0.25, "name": "step"}])",
                      1.f, 13},
        ClipEventCase{"twice_the_speed_twice_the_rate", true,
                      R"([{"time": 0, "name": "step"}, {"time": 0.25, "name": "step"}])", 2.f, 25},
        ClipEventCase{"event_on_the_loop_point_is_not_doubled", true, R"([{"time": 0.5, "name": "step"}])", 1.f, 6},
        ClipEventCase{"two_names_are_told_apart", true,
                      R"([{"time": 0.1, "name": "step"}, {"time": 0.3, "name": "land"}])", 1.f, 6},
        ClipEventCase{"held_clip_reports_its_end_once", false,
                      R"([{"time": 0.2, "name": "step"}, {"time": 0.5, "name": "land"}])", 1.f, 1},
        // A stall of more than a pass per frame does not burst out every pass it skipped.
        ClipEventCase{"frame_longer_than_a_pass_reports_each_once", true, R"([{"time": 0.25, "name": "step"}])",
                      60.f, 185},
        ClipEventCase{"stopped_animator_reports_nothing", true, R"([{"time": 0.25, "name": "step"}])", 0.f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Walking starts with a footfall: the destination's events already count during the cross-fade into it.
TEST_F(AnimatorTest, CrossFadeReportsTheEventsOfTheStateItFadesTo) {
    // The idle clip has no events, so each report counted below comes from Walk.
    AddContent("anim/idle", R"({"data": "AnimationClip", "values": {"length": 1}})");
    AddContent("anim/steps", R"({"data": "AnimationClip", "values": {"length": 0.5,
        "events": [{"time": 0, "name": "step"}, {"time": 0.25, "name": "step"}]}})");
    AddContent("anim/walker", R"({"data": "AnimatorController", "values": {
        "parameters": [{"name": "Speed", "type": "Float"}],
        "layers": [{"name": "Base", "states": [
            {"name": "Idle", "clip": "anim/idle", "transitions": [{"to": "Walk", "duration": 0.2,
                "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
            {"name": "Walk", "clip": "anim/steps", "transitions": [{"to": "Idle", "duration": 0.2,
                "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]}]}]}})");
    Animator& walker = Spawn("anim/walker");
    int steps = 0;
    const Subscription counting = walker.OnClipEvent().Subscribe([&](int) { ++steps; });
    Frames(30);
    EXPECT_EQ(steps, 0) << "standing";
    walker.SetFloat("Speed", 1.f);
    // The fade takes 12 frames, so after two it has barely begun, and the event at time 0 must
    // already have been reported.
    Frames(2);
    EXPECT_TRUE(walker.IsInTransition(0));
    EXPECT_EQ(steps, 1) << "the first footfall as the walk fades in";
    Frames(30);   // the rest of the first pass and the start of the second
    // About 0.52 s of walking: the events at 0 and 0.25 of the first pass and the one at 0 of the
    // second.
    EXPECT_EQ(steps, 3);
    walker.SetFloat("Speed", 0.f);
    Frames(60);
    EXPECT_LE(steps, 4) << "the fade out may finish a pass, then the steps stop";
    // The fade of 0.2 s is long over by now. Another second of walking would add about four steps,
    // so an equal count shows that Walk's events have ended.
    const int stopped = steps;
    Frames(60);
    EXPECT_EQ(steps, stopped);
}

// Setters refuse with false and getters give an empty optional or an empty name, so a wrong name,
// type or layer index can be told from a real value.
TEST_F(AnimatorTest, UnknownNamesAtRunTimeAnswerNoneOrFalse) {
    for (const auto& [name, json] : kKnightClips) AddContent(name, json);
    Animator& knight = Spawn("anim/knight");
    EXPECT_FALSE(knight.SetFloat("Sped", 1.f));
    EXPECT_FALSE(knight.SetBool("Speed", true));        // a Float, not a Bool
    EXPECT_FALSE(knight.SetTrigger("Swing"));          // a Bool, not a Trigger
    // The name and type are right here; it is the infinite value that is refused.
    EXPECT_FALSE(knight.SetFloat("Speed", kInfinity));
    EXPECT_EQ(knight.GetFloat("Sped"), std::nullopt);
    // Reading does not convert: a Float is not handed out as an Int.
    EXPECT_EQ(knight.GetInteger("Speed"), std::nullopt);
    EXPECT_EQ(knight.GetLayerIndex("Legs"), std::nullopt);
    EXPECT_FALSE(knight.IsInState("Legs", "Idle"));
    // State names match as a whole, so "Swing" does not find "Swing Axe".
    EXPECT_FALSE(knight.IsInState("Torso", "Swing"));
    EXPECT_EQ(knight.GetCurrentStateName(7), "");
    EXPECT_EQ(knight.GetCurrentStateName(-1), "");
    // The controller has layers 0 and 1, which makes 2 the first index past the end.
    EXPECT_EQ(knight.GetNormalizedTime(2), std::nullopt);
    EXPECT_FALSE(knight.SetLayerWeight(2, 1.f));
    // No frame has run in this test, so the default state is current straight after the spawn.
    EXPECT_EQ(knight.GetCurrentStateName(1), "Idle");   // the named default, not the first state
}

TEST_F(AnimatorTest, IdsResolvedOnceActLikeTheirNamesUntilTheControllerIsReplaced) {
    for (const auto& [name, json] : kKnightClips) AddContent(name, json);
    // The same JSON under a second name gives equal parameter and state indices. An id that
    // carried only an index would still fit the copy, so what makes it fail later is the
    // controller it remembers.
    AddContent("anim/knight_copy", kKnightClips[3][1]);
    Animator& knight = Spawn("anim/knight");
    const AnimatorParameterId speed = knight.ParameterId("Speed"), swing = knight.ParameterId("Swing");
    const AnimatorStateId swinging = knight.StateId("Torso", "Swing Axe");
    Frames(1);

    ASSERT_TRUE(knight.SetFloat(speed, 0.7f));
    EXPECT_EQ(knight.GetFloat("Speed"), 0.7f);
    EXPECT_FALSE(knight.SetBool(speed, true)) << "a Float id refused as a Bool";
    // An unknown name still yields an id, one that simply matches nothing, so resolving needs no
    // check of its own.
    EXPECT_FALSE(knight.SetFloat(knight.ParameterId("Sped"), 1.f));
    EXPECT_FALSE(knight.IsInState(knight.StateId("Legs", "Idle")));
    EXPECT_FALSE(knight.IsInState(knight.StateId("Torso", "Swing")));
    ASSERT_TRUE(knight.SetBool(swing, true));
    // Ten frames are ample for the 0.05 s fade, and a timeout would give -1 and fail.
    EXPECT_GE(FramesUntil([&] { return knight.IsInState(swinging); }, 10), 0);
    EXPECT_TRUE(knight.IsInState("Torso", "Swing Axe"));
    EXPECT_FALSE(knight.IsInState(knight.StateId("Torso", "Idle")));

    knight.SetController(AssetRef<AnimatorController>(
        "anim/knight_copy", Content().Find<AnimatorController>("anim/knight_copy")));
    // Fatal if both were the same controller, because the refusals below would then have no reason
    // to occur.
    ASSERT_NE(knight.Controller(), speed.controller);
    EXPECT_FALSE(knight.SetFloat(speed, 0.2f)) << "an id of the old controller";
    EXPECT_FALSE(knight.IsInState(swinging));
    // Resolving the name again on the new controller is all that is needed to go on.
    EXPECT_TRUE(knight.SetFloat(knight.ParameterId("Speed"), 0.2f));
    EXPECT_EQ(knight.GetFloat(knight.ParameterId("Speed")), 0.2f);
}

TEST_F(AnimatorTest, DisabledAnimatorIsNotEvaluatedAndResumesWhereItStopped) {
    for (const auto& [name, json] : kKnightClips) AddContent(name, json);
    Animator& knight = Spawn("anim/knight");
    Transform& body = Part(knight, "Body");
    Frames(10);
    EXPECT_EQ(m_system->AnimatorCount(), 1u);
    knight.SetEnabled(false);
    // The count drops at once, with no frame in between.
    EXPECT_EQ(m_system->AnimatorCount(), 0u);
    const float time = *knight.GetNormalizedTime(0);
    const Vector3 pose = body.LocalPosition();
    // Parameters can still be set while the animator is disabled; the value waits for the next
    // evaluation.
    knight.SetBool("Swing", true);
    Frames(30);
    EXPECT_EQ(*knight.GetNormalizedTime(0), time);
    // Exact equality is right here, because nothing may write to the part in these 30 frames.
    EXPECT_EQ(body.LocalPosition(), pose);
    EXPECT_TRUE(knight.IsInState("Torso", "Idle"));

    knight.GetGameObject().SetActive(false);
    knight.SetEnabled(true);   // enabled on an inactive object: still off the list
    EXPECT_EQ(m_system->AnimatorCount(), 0u);
    knight.GetGameObject().SetActive(true);
    EXPECT_EQ(m_system->AnimatorCount(), 1u);
    Frames(1);
    // Idle's clip lasts 1 s, so one frame adds 1/60. The half second spent disabled is not caught
    // up.
    EXPECT_NEAR(*knight.GetNormalizedTime(0), time + 1.f / 60.f, 1e-4f);
    EXPECT_EQ(knight.GetNextStateName(1), "Swing Axe");   // the Swing set while culled is seen now
}

TEST_F(AnimatorTest, MissingPartIsReportedAndTheOthersStillAnimate) {
    AddContent("anim/reach", R"({"data": "AnimationClip", "values": {"tracks": [
        {"path": "Body/Tail", "position": [[0, [0, 0, 0]], [1, [0, 0, -1]]]},
        {"path": "LegL", "position": [[0, [0, 0, 0]], [1, [0, 0, 1]]]}]}})");
    AddContent("anim/reacher", R"({"data": "AnimatorController", "values": {
        "layers": [{"name": "Base", "states": [{"name": "Reach", "clip": "anim/reach"}]}]}})");
    Animator& knight = Spawn("anim/reacher");
    // The warning is there before any frame has run and names both the object and the missing
    // path.
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "Animator on 'Knight': no part \"Body/Tail\" to animate"));
    Frames(30);
    // Half of the 1 s between the keys gives z 0.5; the tolerance is a little more than one
    // frame's 1/60.
    EXPECT_NEAR(Part(knight, "LegL").LocalPosition().z, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine
