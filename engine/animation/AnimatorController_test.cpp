/*
 * Loads faulty controller and clip assets and checks that the error names both the JSON path and
 * the problem, then samples one good clip at chosen times. Both halves are table driven: a struct
 * describes a case, a fixture built on TestWorld registers the animation data types, and one
 * parameterised test runs for each row. The load half searches the error text that comes back, so
 * its wording and the indices in its paths are pinned by the rows. The sampling half compares the
 * clip's position, rotation and channel mask with expected values.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animation.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// One asset that must fail to load. The strings are literals with static storage, so the pointers
// stay valid in the copies gtest keeps until the tests run.
struct LoadErrorCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* json;       // the asset "anim/bad"
    // Searched for as a substring, so a row may give just the tail of a path: "/mode: IfNot does
    // not apply" matches whatever layer, state and transition come before it. Rows that begin with
    // "anim/bad.json: " pin the asset's name as well.
    const char* expected;   // within the error: the JSON path and what is wrong
};

// gtest makes a new fixture object for each row, which is why the rows can share the asset name
// "anim/bad".
class AnimationLoadError : public TestWorld, public ::testing::WithParamInterface<LoadErrorCase> {
protected:
    // The data types are registered in the constructor, ahead of the test body, because the body
    // adds assets of these types at once.
    AnimationLoadError() { RegisterAnimationDataTypes(Content()); }
};

TEST_P(AnimationLoadError, NamesThePathAndTheProblem) {
    // A valid clip is added before the bad asset, so unknown_clip fails on the name "anim/none"
    // while another AnimationClip does exist.
    AddContent("anim/clip", R"({"data": "AnimationClip", "values": {"tracks": [{"path": "Arm", "scale": [[0, [1, 1, 1]]]}]}})");
    const std::string error = ContentErrorOf("anim/bad", GetParam().json);
    // A mismatch prints the whole error, so a changed path or wording can be read from the test
    // output.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Controllers are written out whole: a case reads as the content a designer would get wrong.
#define PARAMS R"("parameters": [{"name": "Speed", "type": "Float"}, {"name": "Swing", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}])"
// Adjacent string literals join at compile time, so the body must be a literal and not a variable.
// Commas inside a raw string do not split the macro's argument, as the preprocessor takes the
// literal as one token. The spaces around PARAMS and body are needed: without them the name would
// fuse with the literal beside it.
#define CONTROLLER(body) R"({"data": "AnimatorController", "values": {)" PARAMS R"(, "layers": [)" body R"(]}})"

// Indices count from zero: in state_of_another_layer Torso is the second layer, hence /layers/1,
// and "Idle" is unknown there although Base has one, because a destination is looked up within its
// own layer. A duplicate name is blamed on the later entry, so two Idle states give
// /states/1/name. A transition with neither conditions nor an exit time is reported on its own
// path, /transitions/0, as there is no field to point at. Rows that need other parameters, no
// layers or a clip write their asset without CONTROLLER.
INSTANTIATE_TEST_SUITE_P(
    AnimatorController, AnimationLoadError,
    ::testing::Values(
        LoadErrorCase{"unknown_parameter_in_a_condition",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Walk",
                          "conditions": [{"parameter": "Sped", "mode": "Greater"}]}]}, {"name": "Walk"}]})"),
                      "anim/bad.json: /values/layers/0/states/0/transitions/0/conditions/0/parameter: "
                      "unknown parameter \"Sped\""},
        LoadErrorCase{"unknown_destination_state",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Run",
                          "conditions": [{"parameter": "Swing", "mode": "If"}]}]}]})"),
                      "/values/layers/0/states/0/transitions/0/to: unknown state \"Run\" in layer \"Base\""},
        LoadErrorCase{"state_of_another_layer",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle"}]},
                                    {"name": "Torso", "states": [{"name": "Rest", "transitions": [{"to": "Idle",
                                        "conditions": [{"parameter": "Swing", "mode": "If"}]}]}]})"),
                      "/values/layers/1/states/0/transitions/0/to: unknown state \"Idle\" in layer \"Torso\""},
        LoadErrorCase{"unknown_default_state",
                      CONTROLLER(R"({"name": "Base", "defaultState": "Sleep", "states": [{"name": "Idle"}]})"),
                      "/values/layers/0/defaultState: unknown state \"Sleep\""},
        LoadErrorCase{"unknown_any_state_destination",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle"}], "anyStateTransitions": [{"to": "Hurt",
                          "conditions": [{"parameter": "Hit", "mode": "If"}]}]})"),
                      "/values/layers/0/anyStateTransitions/0/to: unknown state \"Hurt\""},
        LoadErrorCase{"unknown_speed_parameter",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "speedParameter": "Pace"}]})"),
                      "/values/layers/0/states/0/speedParameter: unknown parameter \"Pace\""},
        LoadErrorCase{"speed_parameter_of_the_wrong_type",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "speedParameter": "Swing"}]})"),
                      "/speedParameter: \"Swing\" is not a Float parameter"},
        LoadErrorCase{"if_on_a_float",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Idle",
                          "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]})"),
                      "/conditions/0/mode: If does not apply to the Float parameter \"Speed\""},
        LoadErrorCase{"if_not_on_a_trigger",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Idle",
                          "conditions": [{"parameter": "Hit", "mode": "IfNot"}]}]}]})"),
                      "/mode: IfNot does not apply to the Trigger parameter \"Hit\""},
        LoadErrorCase{"unknown_mode",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Idle",
                          "conditions": [{"parameter": "Speed", "mode": "Bigger"}]}]}]})"),
                      "/conditions/0/mode: unknown name \"Bigger\", expected one of: Greater, Less"},
        LoadErrorCase{"transition_that_could_never_wait",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Idle"}]}]})"),
                      "/values/layers/0/states/0/transitions/0: a transition needs conditions or an exit time"},
        LoadErrorCase{"any_state_transition_without_conditions",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle"}],
                                     "anyStateTransitions": [{"to": "Idle", "hasExitTime": true}]})"),
                      "/anyStateTransitions/0: an any-state transition needs conditions"},
        LoadErrorCase{"two_states_with_one_name",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle"}, {"name": "Idle"}]})"),
                      "/values/layers/0/states/1/name: another state is already called \"Idle\""},
        LoadErrorCase{"two_layers_with_one_name",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle"}]},
                                    {"name": "Base", "states": [{"name": "Idle"}]})"),
                      "/values/layers/1/name: another layer is already called \"Base\""},
        LoadErrorCase{"layer_without_states", CONTROLLER(R"({"name": "Base", "states": []})"),
                      "/values/layers/0/states: a layer needs at least one state"},
        LoadErrorCase{"weight_above_one", CONTROLLER(R"({"name": "Base", "weight": 2, "states": [{"name": "Idle"}]})"),
                      "/values/layers/0/weight: expected a weight from 0 to 1"},
        LoadErrorCase{"negative_fade",
                      CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "transitions": [{"to": "Idle",
                          "duration": -1, "conditions": [{"parameter": "Swing", "mode": "If"}]}]}]})"),
                      "/transitions/0/duration: expected a duration from 0 to 60 seconds"},
        LoadErrorCase{"unknown_field", CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "clips": []}]})"),
                      "/values/layers/0/states/0/clips: unknown field"},
        LoadErrorCase{"unknown_clip", CONTROLLER(R"({"name": "Base", "states": [{"name": "Idle", "clip": "anim/none"}]})"),
                      "/values/layers/0/states/0/clip: unknown AnimationClip \"anim/none\""},
        LoadErrorCase{"no_layers", R"({"data": "AnimatorController", "values": {"layers": []}})",
                      "anim/bad.json: /values/layers: a controller needs at least one layer"},
        LoadErrorCase{"int_default_with_a_fraction",
                      R"({"data": "AnimatorController", "values": {"parameters": [{"name": "N", "type": "Int", "default": 1.5}],
                          "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}})",
                      "/values/parameters/0/default: an Int parameter's default is a whole number"},
        LoadErrorCase{"two_parameters_with_one_name",
                      R"({"data": "AnimatorController", "values": {"parameters": [{"name": "N"}, {"name": "N", "type": "Bool"}],
                          "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}})",
                      "/values/parameters/1/name: another parameter is already called \"N\""},
        LoadErrorCase{"clip_keys_out_of_order",
                      R"({"data": "AnimationClip", "values": {"tracks": [{"path": "Arm",
                          "rotation": [[0.5, [0, 0, 0]], [0.2, [90, 0, 0]]]}]}})",
                      "anim/bad.json: /values/tracks/0/rotation/1: key times must not decrease"},
        LoadErrorCase{"clip_key_past_its_length",
                      R"({"data": "AnimationClip", "values": {"length": 1, "tracks": [{"path": "Arm",
                          "position": [[0, [0, 0, 0]], [1.5, [0, 1, 0]]]}]}})",
                      "/values/tracks/0/position/1: key time outside the clip's 0..1"},
        LoadErrorCase{"clip_key_that_is_not_a_pair",
                      R"({"data": "AnimationClip", "values": {"tracks": [{"path": "Arm", "position": [[0, 1]]}]}})",
                      "/values/tracks/0/position/0/1: expected an array of 3 numbers"},
        LoadErrorCase{"clip_with_two_tracks_for_one_part",
                      R"({"data": "AnimationClip", "values": {"tracks": [{"path": "Arm", "scale": [[0, [1, 1, 1]]]},
                          {"path": "Arm", "position": [[0, [0, 0, 0]]]}]}})",
                      "/values/tracks/1/path: another track already animates \"Arm\""},
        LoadErrorCase{"clip_track_without_keys",
                      R"({"data": "AnimationClip", "values": {"tracks": [{"path": "Arm"}]}})",
                      "/values/tracks/0: a track needs position, rotation or scale keys"},
        LoadErrorCase{"clip_without_length", R"({"data": "AnimationClip", "values": {"length": 0}})",
                      "/values/length: expected a length above 0"},
        LoadErrorCase{"clip_event_past_its_length",
                      R"({"data": "AnimationClip", "values": {"length": 0.6, "events": [{"time": 0.7, "name": "step"}]}})",
                      "/values/events/0: event time outside the clip's 0..0.6 s"},
        LoadErrorCase{"clip_events_out_of_order",
                      R"({"data": "AnimationClip", "values": {"events": [{"time": 0.5, "name": "step"},
                          {"time": 0.2, "name": "step"}]}})",
                      "/values/events/1: event times must not decrease"},
        LoadErrorCase{"clip_event_without_a_name",
                      R"({"data": "AnimationClip", "values": {"events": [{"time": 0.5}]}})",
                      "/values/events/0: an event needs a name"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef CONTROLLER
#undef PARAMS

// A sample time with the pose the Arm track must give there. The clip's keys turn about the first
// axis alone, so one pitch describes the whole rotation.
struct SampleCase {
    const char* name;
    float time;
    Vector3 position;
    float pitch;   // degrees
};

class AnimationClipSampling : public TestWorld, public ::testing::WithParamInterface<SampleCase> {
protected:
    AnimationClipSampling() {
        RegisterAnimationDataTypes(Content());
        // Position has keys at 0.5 and 1.5 s and rotation another at 1.0 s, so at one time the two
        // channels can be at different fractions of their own segments. The clip's 2 s leave half
        // a second without keys at either end, where holding can be sampled.
        AddContent("anim/clip", R"({"data": "AnimationClip", "values": {"length": 2, "tracks": [{"path": "Arm",
            "position": [[0.5, [0, 0, 0]], [1.5, [4, 2, 0]]],
            "rotation": [[0.5, [0, 0, 0]], [1.0, [80, 0, 0]], [1.5, [80, 0, 0]]]}]}})");
    }
};

TEST_P(AnimationClipSampling, IsLinearBetweenKeysAndHeldOutside) {
    const auto clip = Content().Find<AnimationClip>("anim/clip");
    // Fatal on failure, because the lines below dereference the clip.
    ASSERT_TRUE(clip);
    const SampleCase& c = GetParam();
    const Vector3 p = clip->SamplePosition(0, c.time);
    EXPECT_NEAR(Distance(p, c.position), 0.f, 1e-4f) << p.x << ", " << p.y << ", " << p.z;
    EXPECT_LT(Angle(clip->SampleRotation(0, c.time), Euler(c.pitch, 0, 0)), 0.05f);
    // Exact equality: the track has no scale keys, so a scale bit in the mask would fail as well.
    EXPECT_EQ(clip->Channels(0), kChannelPosition | kChannelRotation);
}

// At 0.75 s the position is (0.75 - 0.5) / 1.0 = 0.25 of the way to (4, 2, 0), which is (1, 0.5,
// 0). The rotation's first segment lasts only 0.5 s, so it is already half way from 0 to 80
// degrees, at 40. At 1.25 s the position is at 0.75 of its way, (3, 1.5, 0), while the rotation
// sits between two keys of 80 and must not move.
INSTANTIATE_TEST_SUITE_P(AnimationClip, AnimationClipSampling,
                         ::testing::Values(SampleCase{"before_the_first_key", 0.f, {0, 0, 0}, 0.f},
                                           SampleCase{"on_the_first_key", 0.5f, {0, 0, 0}, 0.f},
                                           SampleCase{"a_quarter_of_the_way", 0.75f, {1, 0.5f, 0}, 40.f},
                                           SampleCase{"on_an_inner_key", 1.f, {2, 1, 0}, 80.f},
                                           SampleCase{"between_equal_keys", 1.25f, {3, 1.5f, 0}, 80.f},
                                           SampleCase{"after_the_last_key", 2.f, {4, 2, 0}, 80.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
