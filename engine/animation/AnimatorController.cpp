/*
 * Turns the controller content describes by name into flat index tables a player can walk without
 * string lookups. The Describe functions and the codec give the authored form its content keys;
 * Link then validates that form and rebuilds the tables from it, calling AddTransitions for each
 * transition list. Layers, states, transitions, conditions, track slots and cues each live in one
 * shared vector, and an owner refers to its own entries by a first index and, for most of them, a
 * count. That scheme needs the entries of one owner to be appended without a gap, which dictates
 * the order of steps in Link. The Find functions map names to the same indices and give -1 for an
 * unknown name.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// The JSON type alone picks the kind: true becomes a Flag, 1 or 0.5 a Number. The parameter's
// declared type is not known here, so whether the two agree is settled later by CheckDefault.
template <> struct Codec<AnimatorDefault> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, AnimatorDefault& v, DecodeContext& c) {
        if (j.is_boolean()) {
            v.kind = AnimatorDefault::Kind::Flag;
            v.flag = j.get<bool>();
        } else if (j.is_number()) {
            v.kind = AnimatorDefault::Kind::Number;
            v.number = j.get<double>();
            // CheckDefault relies on this: its range test compares with >, which is false for NaN
            // and would let it through.
            if (!std::isfinite(v.number)) c.Fail("expected a finite number");
        } else {
            c.Fail("expected a number or true/false");
        }
    }
    static Json Encode(const AnimatorDefault& v) {
        if (v.kind == AnimatorDefault::Kind::Flag) return v.flag;
        if (v.kind == AnimatorDefault::Kind::Number) return v.number;
        return nullptr;
    }
};

// The quoted strings are the keys content uses, so renaming one breaks existing assets while
// renaming a member does not. The key "default" maps to defaultValue because default is a reserved
// word in C++.
void AnimatorParameter::Describe(Fields<AnimatorParameter>& f) {
    f("name", &AnimatorParameter::name)("type", &AnimatorParameter::type)("default", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::Describe(Fields<AnimatorCondition>& f) {
    f("parameter", &AnimatorCondition::parameter)("mode", &AnimatorCondition::mode)
     ("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Describe(Fields<AnimatorTransition>& f) {
    f("to", &AnimatorTransition::to)
     ("conditions", &AnimatorTransition::conditions)
     ("hasExitTime", &AnimatorTransition::hasExitTime)
     ("exitTime", &AnimatorTransition::exitTime)
     ("duration", &AnimatorTransition::duration)
     ("offset", &AnimatorTransition::offset)
     ("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorState::Describe(Fields<AnimatorState>& f) {
    f("name", &AnimatorState::name)
     ("clip", &AnimatorState::clip)
     ("speed", &AnimatorState::speed)
     ("speedParameter", &AnimatorState::speedParameter)
     ("length", &AnimatorState::length)
     ("transitions", &AnimatorState::transitions);
}

void AnimatorLayer::Describe(Fields<AnimatorLayer>& f) {
    f("name", &AnimatorLayer::name)
     ("weight", &AnimatorLayer::weight)
     ("defaultState", &AnimatorLayer::defaultState)
     ("states", &AnimatorLayer::states)
     ("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}

// The authored lists alone are described. The m_ tables are derived from them and have to be
// rebuilt with Link after either list changes.
void AnimatorController::Describe(Fields<AnimatorController>& f) {
    f("parameters", &AnimatorController::parameters)("layers", &AnimatorController::layers);
}

namespace {

using Scope = DecodeContext::Scope;

// Adds key to the error path for this one failure, so the message points at the field and not just
// at the object holding it.
void FailAt(DecodeContext& c, std::string_view key, const std::string& what) {
    Scope s(c, key);
    c.Fail(what);
}

// The caller chooses how far uniqueness reaches by the set it passes: one for all parameters, one
// for all layers, and a fresh one per layer for states, so two layers may both have an "Idle".
void CheckName(const std::string& name, std::unordered_set<std::string>& seen, const char* kind, DecodeContext& c) {
    if (name.empty()) FailAt(c, "name", std::string("a ") + kind + " needs a name");
    if (!seen.insert(name).second) {
        FailAt(c, "name", std::string("another ") + kind + " is already called \"" + name + "\"");
    }
}

// Checks the default against the declared type. One that was left out passes for every type,
// Trigger included.
void CheckDefault(const AnimatorParameter& p, DecodeContext& c) {
    using Kind = AnimatorDefault::Kind;
    const AnimatorDefault& d = p.defaultValue;
    if (d.kind == Kind::None) return;
    switch (p.type) {
    case AnimatorParameterType::Float:
        if (d.kind != Kind::Number) FailAt(c, "default", "a Float parameter's default is a number");
        // The number was read as a double: 1e300 is finite there but has no float value.
        if (std::fabs(d.number) > std::numeric_limits<float>::max()) FailAt(c, "default", "expected a finite number");
        break;
    case AnimatorParameterType::Int:
        // Whole numbers from -2147483647 to 2147483647 pass. 2.5 fails because its floor is 2.
        if (d.kind != Kind::Number || d.number != std::floor(d.number) || std::fabs(d.number) > 2147483647.0) {
            FailAt(c, "default", "an Int parameter's default is a whole number");
        }
        break;
    case AnimatorParameterType::Bool:
        if (d.kind != Kind::Flag) FailAt(c, "default", "a Bool parameter's default is true or false");
        break;
    case AnimatorParameterType::Trigger:
        FailAt(c, "default", "a trigger starts unset; leave out its default");
    }
}

// Float has no Equals or NotEqual, so exact comparison is left to Int. A Trigger can be tested for
// being set but not for being unset.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    case AnimatorConditionMode::If:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool;
    }
    return false;
}

}  // namespace

// The Find functions for parameters, layers and states scan the authored lists, not the resolved
// tables, so Link can call them while those tables are still being filled.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The result counts within the layer, which is what GetState expects: it adds the layer's
// firstState itself. A layer index out of range gives -1 like an unknown name.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Unlike the other lookups this reads a table Link builds, so it finds nothing before Link has
// run. An id is the name's position in that table.
int AnimatorController::FindEvent(std::string_view name) const {
    const auto found = std::find(m_eventNames.begin(), m_eventNames.end(), name);
    return found == m_eventNames.end() ? -1 : static_cast<int>(found - m_eventNames.begin());
}

// Starts from empty tables, so linking again does not append to old results. Parameters are
// checked first because states and conditions resolve against them. The code relies on Fail not
// returning: several lookups use their index straight after the check that rejects -1.
void AnimatorController::Link(DecodeContext& c) {
    m_layers.clear();
    m_states.clear();
    m_transitions.clear();
    m_conditions.clear();
    m_trackSlots.clear();
    m_bindings.clear();
    m_cues.clear();
    m_eventNames.clear();

    {
        Scope list(c, "parameters");
        std::unordered_set<std::string> names;
        for (size_t i = 0; i < parameters.size(); ++i) {
            Scope item(c, i);
            CheckName(parameters[i].name, names, "parameter", c);
            CheckDefault(parameters[i], c);
        }
    }

    Scope list(c, "layers");
    if (layers.empty()) c.Fail("a controller needs at least one layer");
    std::unordered_set<std::string> layerNames;
    // Declared outside the layer loop so that clips in different states and layers animating the
    // same path share one binding.
    std::unordered_map<std::string, uint32_t> slotOfPath;
    for (size_t l = 0; l < layers.size(); ++l) {
        Scope item(c, l);
        const AnimatorLayer& layer = layers[l];
        CheckName(layer.name, layerNames, "layer", c);
        // Written as a negated range so that NaN fails as well; the other range checks here do the
        // same.
        if (!(layer.weight >= 0.f && layer.weight <= 1.f)) FailAt(c, "weight", "expected a weight from 0 to 1");
        if (layer.states.empty()) FailAt(c, "states", "a layer needs at least one state");

        Layer resolved{};
        // Taken before any of the layer's states are appended; state s of this layer then sits at
        // firstState + s.
        resolved.firstState = static_cast<uint32_t>(m_states.size());
        resolved.stateCount = static_cast<uint32_t>(layer.states.size());
        // An empty name leaves the zero from the initialiser, which is the first state.
        if (!layer.defaultState.empty()) {
            const int found = FindState(static_cast<int>(l), layer.defaultState);
            if (found < 0) {
                FailAt(c, "defaultState",
                       "unknown state \"" + layer.defaultState + "\" in layer \"" + layer.name + "\"");
            }
            resolved.defaultState = static_cast<uint32_t>(found);
        }

        {
            Scope states(c, "states");
            std::unordered_set<std::string> stateNames;
            // All names of the layer are checked before any transition is resolved, so a
            // destination name has one possible match, even when it names a state further down the
            // list.
            for (size_t s = 0; s < layer.states.size(); ++s) {
                Scope stateScope(c, s);
                CheckName(layer.states[s].name, stateNames, "state", c);
            }
            for (size_t s = 0; s < layer.states.size(); ++s) {
                Scope stateScope(c, s);
                const AnimatorState& state = layer.states[s];
                if (!(state.speed >= 0.f && state.speed <= 1000.f)) {
                    FailAt(c, "speed", "expected a speed from 0 to 1000");
                }
                if (!(state.length >= 0.f && state.length <= 3600.f)) {
                    FailAt(c, "length", "expected a length from 0 to 3600 seconds");
                }
                State resolvedState{};
                resolvedState.clip = state.clip.Get();
                // An authored length wins, then the clip's, then 1 second. A state with length 0
                // and a 2.4 s clip lasts 2.4 s; with length 3 it lasts 3 s.
                resolvedState.length = state.length > 0.f ? state.length : (state.clip ? state.clip->length : 1.f);
                resolvedState.speed = state.speed;
                resolvedState.loop = state.clip && state.clip->loop;
                resolvedState.speedParameter = -1;
                if (!state.speedParameter.empty()) {
                    const int p = FindParameter(state.speedParameter);
                    if (p < 0) FailAt(c, "speedParameter", "unknown parameter \"" + state.speedParameter + "\"");
                    if (parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
                        FailAt(c, "speedParameter", "\"" + state.speedParameter + "\" is not a Float parameter");
                    }
                    resolvedState.speedParameter = p;
                }
                resolvedState.firstTrackSlot = static_cast<uint32_t>(m_trackSlots.size());
                if (const AnimationClip* clip = resolvedState.clip) {
                    for (size_t t = 0; t < clip->TrackCount(); ++t) {
                        const auto slot = static_cast<uint32_t>(m_bindings.size());
                        // The new slot is used if the path is new; otherwise emplace leaves the
                        // map alone and it holds the earlier slot. If one clip has tracks Hip and
                        // Arm and the next has Arm, the bindings are Hip 0 and Arm 1, and the
                        // track slots read 0, 1, 1.
                        auto [it, added] = slotOfPath.emplace(clip->tracks[t].path, slot);
                        if (added) m_bindings.push_back(Binding{clip->tracks[t].path, 0});
                        // Gathers the channels of every clip that touches this part, so the
                        // binding covers their union.
                        m_bindings[it->second].channels |= clip->Channels(t);
                        m_trackSlots.push_back(it->second);
                    }
                }
                resolvedState.firstCue = static_cast<uint32_t>(m_cues.size());
                if (const AnimationClip* clip = resolvedState.clip) {
                    for (const AnimationEvent& e : clip->events) {
                        // Clips that use the same event name share one id, numbered by first
                        // appearance.
                        int id = FindEvent(e.name);
                        if (id < 0) {
                            id = static_cast<int>(m_eventNames.size());
                            m_eventNames.push_back(e.name);
                        }
                        // Stored as a fraction of the clip, not in seconds, so it still fits when
                        // the state overrides the length: an event at 0.5 s in a 2 s clip is at
                        // 0.25 of a pass, whatever the state's length.
                        m_cues.push_back(Cue{e.time / clip->length, id});
                    }
                }
                resolvedState.cueCount = static_cast<uint32_t>(m_cues.size()) - resolvedState.firstCue;
                // Opened after the state's own fields are checked, so their errors do not carry
                // "transitions" in the path.
                Scope transitions(c, "transitions");
                resolvedState.firstTransition = AddTransitions(state.transitions, layer, false, c);
                resolvedState.transitionCount = static_cast<uint32_t>(state.transitions.size());
                m_states.push_back(resolvedState);
            }
        }
        Scope any(c, "anyStateTransitions");
        resolved.firstAnyTransition = AddTransitions(layer.anyStateTransitions, layer, true, c);
        resolved.anyTransitionCount = static_cast<uint32_t>(layer.anyStateTransitions.size());
        m_layers.push_back(resolved);
    }
}

// Appends one list to m_transitions and returns the index of its first entry. For an empty list
// that is the current end of the table, so callers must go by their count before reading it.
uint32_t AnimatorController::AddTransitions(const std::vector<AnimatorTransition>& list, const AnimatorLayer& layer,
                                            bool anyState, DecodeContext& c) {
    const uint32_t first = static_cast<uint32_t>(m_transitions.size());
    // Recovers the index from the address, so layer must be a reference to an element of layers; a
    // copy would give a meaningless result.
    const int layerIndex = static_cast<int>(&layer - layers.data());
    for (size_t i = 0; i < list.size(); ++i) {
        Scope item(c, i);
        const AnimatorTransition& t = list[i];
        Transition resolved{};
        resolved.destination = FindState(layerIndex, t.to);
        if (resolved.destination < 0) FailAt(c, "to", "unknown state \"" + t.to + "\" in layer \"" + layer.name + "\"");
        // Without conditions, an exit time is enough for a state's own transition but not for an
        // any-state one, even with hasExitTime set.
        if (t.conditions.empty() && (anyState || !t.hasExitTime)) {
            c.Fail(anyState ? "an any-state transition needs conditions"
                            : "a transition needs conditions or an exit time");
        }
        // Checked even when hasExitTime is off; the default of 1 passes.
        if (!(t.exitTime >= 0.f && t.exitTime <= 1000.f)) FailAt(c, "exitTime", "expected an exit time from 0 to 1000");
        if (!(t.duration >= 0.f && t.duration <= 60.f)) {
            FailAt(c, "duration", "expected a duration from 0 to 60 seconds");
        }
        if (!(t.offset >= 0.f && t.offset <= 1.f)) FailAt(c, "offset", "expected an offset from 0 to 1");
        resolved.hasExitTime = t.hasExitTime;
        resolved.canTransitionToSelf = t.canTransitionToSelf;
        resolved.exitTime = t.exitTime;
        resolved.duration = t.duration;
        resolved.offset = t.offset;
        // Conditions of this transition are appended below before the next one starts, which keeps
        // its range contiguous.
        resolved.firstCondition = static_cast<uint32_t>(m_conditions.size());
        resolved.conditionCount = static_cast<uint32_t>(t.conditions.size());
        Scope conditions(c, "conditions");
        for (size_t k = 0; k < t.conditions.size(); ++k) {
            Scope condition(c, k);
            const AnimatorCondition& cond = t.conditions[k];
            const int p = FindParameter(cond.parameter);
            if (p < 0) FailAt(c, "parameter", "unknown parameter \"" + cond.parameter + "\"");
            const AnimatorParameterType type = parameters[static_cast<size_t>(p)].type;
            // Checked at load so that a condition in the resolved table has a mode that suits its
            // parameter's type.
            if (!ModeFits(cond.mode, type)) {
                FailAt(c, "mode", std::string(EnumToName(cond.mode)) + " does not apply to the " +
                                      std::string(EnumToName(type)) + " parameter \"" + cond.parameter + "\"");
            }
            m_conditions.push_back(Condition{p, cond.mode, cond.threshold});
        }
        m_transitions.push_back(resolved);
    }
    return first;
}

}  // namespace engine
