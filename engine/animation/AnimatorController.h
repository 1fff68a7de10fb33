#pragma once
// An animator controller: parameters, layers of states with clips, and the transitions between them. A data asset:
//
//   {"data": "AnimatorController", "values": {
//     "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Swing", "type": "Bool"},
//                    {"name": "Hit", "type": "Trigger"}, {"name": "Stance", "type": "Int", "default": 1}],
//     "layers": [
//       {"name": "Base", "defaultState": "Idle",
//        "states": [{"name": "Idle", "clip": "anim/idle"},
//                   {"name": "Walk", "clip": "anim/walk", "speedParameter": "Speed",
//                    "transitions": [{"to": "Idle", "duration": 0.2,
//                                     "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]}],
//        "anyStateTransitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater",
//                                                                "threshold": 0.1}]}]},
//       {"name": "Torso", "weight": 1, "states": [...]}]}}
//
// Every name a transition, condition or layer uses must exist: an unknown one is a load error naming its path.
// Condition modes: Greater / Less (Float, Int), Equals / NotEqual (Int), If / IfNot (Bool; If also Trigger).

#include "engine/animation/AnimationClip.h"
#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodeContext;

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : uint8_t { Greater, Less, Equals, NotEqual, If, IfNot };

template <> struct EnumNames<AnimatorParameterType> {
    static constexpr std::pair<AnimatorParameterType, std::string_view> values[] = {
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Int, "Int"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"}};
};
template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr std::pair<AnimatorConditionMode, std::string_view> values[] = {
        {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
        {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"}};
};

// A parameter's starting value as content writes it: a number (Float, Int) or true/false (Bool).
struct AnimatorDefault {
    enum class Kind : uint8_t { None, Number, Flag } kind = Kind::None;
    double number = 0.0;
    bool flag = false;
};

struct AnimatorParameter {
    static void Describe(Fields<AnimatorParameter>& f);
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorDefault defaultValue;   // "default"; 0 / false when left out
};

struct AnimatorCondition {
    static void Describe(Fields<AnimatorCondition>& f);
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;   // compared with Float and Int parameters
};

struct AnimatorTransition {
    static void Describe(Fields<AnimatorTransition>& f);
    std::string to;                             // a state of the same layer
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;                   // wait for the source state's normalised time to reach exitTime
    float exitTime = 1.f;                       // normalised; below 1 on a looping state it is met once per loop
    float duration = 0.1f;                      // cross-fade, seconds (0: switch at once)
    float offset = 0.f;                         // normalised time the destination starts at, 0..1
    bool canTransitionToSelf = false;           // any-state only: may restart the state it leads to
};

struct AnimatorState {
    static void Describe(Fields<AnimatorState>& f);
    std::string name;
    AssetRef<AnimationClip> clip;   // none: the state animates nothing (lower layers show through)
    float speed = 1.f;              // playback rate, 0 or more
    std::string speedParameter;     // a Float parameter multiplying speed; "" for none
    float length = 0.f;             // seconds one pass lasts; 0: the clip's length (1 s without a clip)
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    static void Describe(Fields<AnimatorLayer>& f);
    std::string name;
    float weight = 1.f;         // 0..1: how much this layer overrides the ones below
    std::string defaultState;   // "" for the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;   // checked before the current state's, every frame
};

class AnimatorController {
public:
    static void Describe(Fields<AnimatorController>& f);
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Checks every name and range and resolves them to indices; called by the content library after decoding.
    void Link(DecodeContext& context);

    // ---- resolved form, for the Animator
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int destination;
        bool hasExitTime;
        bool canTransitionToSelf;
        float exitTime;
        float duration;
        float offset;
        uint32_t firstCondition;
        uint32_t conditionCount;
    };
    // A clip event: where in one pass of its state (0..1) and the id of its name.
    struct Cue {
        float at;
        int event;
    };
    struct State {
        const AnimationClip* clip;   // kept alive by the AssetRef in `layers`
        float length;
        float speed;
        int speedParameter;   // -1: none
        bool loop;
        uint32_t firstTransition;
        uint32_t transitionCount;
        uint32_t firstTrackSlot;   // the clip's track i drives binding TrackSlot(firstTrackSlot + i)
        uint32_t firstCue;         // the clip's events, in time order
        uint32_t cueCount;
    };
    struct Layer {
        uint32_t firstState;
        uint32_t stateCount;
        uint32_t defaultState;   // within the layer
        uint32_t firstAnyTransition;
        uint32_t anyTransitionCount;
    };
    // One animated part: its path from the animator's object and which channels any clip animates.
    struct Binding {
        std::string path;
        uint8_t channels;
    };

    const Layer& GetLayer(int layer) const { return m_layers[static_cast<size_t>(layer)]; }
    const State& GetState(int layer, int state) const { return m_states[m_layers[layer].firstState + state]; }
    const Transition& GetTransition(uint32_t index) const { return m_transitions[index]; }
    const Condition& GetCondition(uint32_t index) const { return m_conditions[index]; }
    uint32_t TrackSlot(uint32_t index) const { return m_trackSlots[index]; }
    const Cue& GetCue(uint32_t index) const { return m_cues[index]; }
    const std::vector<Binding>& Bindings() const { return m_bindings; }

    // -1 when there is no such name.
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    // The id of an event name some state's clip has.
    int FindEvent(std::string_view name) const;

private:
    uint32_t AddTransitions(const std::vector<AnimatorTransition>& list, const AnimatorLayer& layer, bool anyState,
                            DecodeContext& c);

    std::vector<Layer> m_layers;
    std::vector<State> m_states;
    std::vector<Transition> m_transitions;
    std::vector<Condition> m_conditions;
    std::vector<uint32_t> m_trackSlots;
    std::vector<Binding> m_bindings;
    std::vector<Cue> m_cues;
    std::vector<std::string> m_eventNames;   // by id
};

}  // namespace engine
