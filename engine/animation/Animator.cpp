/*
 * Plays an animator controller's layers and writes the blended pose to the parts' transforms.
 * Evaluate first steps the layers, which advances state times, collects passed clip events and
 * starts transitions; then it builds the pose from the rest pose up through the layers, writes it
 * and raises the events. Initialise must run before Rebind: it sizes the tables from the
 * controller, and Rebind finds the parts and records their rest pose. m_ready is the controller
 * those tables were built for, and ids made for another one are refused.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"

#include <cmath>

namespace engine {
namespace {

Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
    // q and -q are the same rotation; putting b on a's side makes the blend take the short way.
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(a + (b - a) * t);
}

// Scales the state's time to the clip's own length. Five seconds into a 2 s state with a 0.6 s
// clip is 2.5 passes: looping, that is 0.3 s into the clip; otherwise it is held at 0.6 s. The
// state must have a clip.
float ClipTime(const AnimatorController::State& state, float time) {
    const float normalized = time / state.length;
    const float pass = state.loop ? normalized - std::floor(normalized) : Clamp01(normalized);
    return pass * state.clip->length;
}

}  // namespace

void Animator::Describe(Fields<Animator>& f) {
    f("m_controller", &Animator::m_controller)
     ("m_speed", &Animator::m_speed)
     ("m_unscaledTime", &Animator::m_unscaledTime);
}

// Resets parameters and layers at once, so parameters can be set right after. Parts are looked up
// now only if the animator is active; otherwise m_bound stays false and OnEnable does it.
void Animator::SetController(AssetRef<AnimatorController> controller) {
    m_controller = std::move(controller);
    Initialise();
    if (IsActiveAndEnabled()) Rebind();
}

void Animator::Initialise() {
    m_ready = m_controller.Get();
    m_values.clear();
    m_layers.clear();
    m_parts.clear();
    // Events not yet raised belong to the old controller. Emptying the list also ends
    // RaisePassedEvents if a listener changed the controller from inside it.
    m_passedEvents.clear();
    m_bound = false;
    if (!m_ready) return;
    for (const AnimatorParameter& p : m_ready->parameters) {
        Value v;
        // A numeric default fills both number fields; the parameter's type later decides which one
        // is read.
        if (p.defaultValue.kind == AnimatorDefault::Kind::Number) {
            v.number = static_cast<float>(p.defaultValue.number);
            v.integer = static_cast<int>(p.defaultValue.number);
        }
        v.flag = p.defaultValue.flag;
        m_values.push_back(v);
    }
    for (size_t l = 0; l < m_ready->layers.size(); ++l) {
        LayerRun run;
        run.current = static_cast<int>(m_ready->GetLayer(static_cast<int>(l)).defaultState);
        run.weight = m_ready->layers[l].weight;
        m_layers.push_back(run);
    }
    // The part and pose arrays all have one entry per binding and share its index, which is also
    // the slot that TrackSlot gives for a clip's track.
    const size_t parts = m_ready->Bindings().size();
    m_parts.resize(parts);
    // Three poses per part: rest as found by Rebind, the one being built, and the copy below a
    // cross-fading layer.
    for (auto* v : {&m_restPosition, &m_position, &m_belowPosition}) v->assign(parts, Vector3(0.f));
    for (auto* v : {&m_restScale, &m_scale, &m_belowScale}) v->assign(parts, Vector3(1.f));
    for (auto* v : {&m_restRotation, &m_rotation, &m_belowRotation}) v->assign(parts, Quaternion());
}

void Animator::Rebind() {
    if (!m_ready) return;
    const auto& bindings = m_ready->Bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        Transform* part = bindings[i].path.empty() ? &GetTransform() : GetTransform().Find(bindings[i].path);
        if (!part) {
            Log::Warning("Animator on '{}': no part \"{}\" to animate", GetGameObject().Name(), bindings[i].path);
            // An empty reference makes WritePose skip this part, while the rest of the object
            // still animates.
            m_parts[i].Reset();
            continue;
        }
        // A part that is already bound keeps its recorded rest pose, since its transform may by
        // now hold an animated one.
        if (m_parts[i].Get() == &part->GetGameObject()) continue;
        m_parts[i] = Ref<GameObject>(part->GetGameObject());
        m_restPosition[i] = part->LocalPosition();
        m_restRotation[i] = part->LocalRotation();
        m_restScale[i] = part->LocalScale();
    }
    m_bound = true;
}

void Animator::OnEnable() {
    if (m_controller.Get() != m_ready) Initialise();
    // Enabling again with the same controller does not look the parts up again, so the rest pose,
    // parameters and layer states carry over.
    if (m_ready && !m_bound) Rebind();
    Engine* engine = Engine::CurrentOrNull();
    m_system = engine ? engine->GetSystem<AnimationSystem>() : nullptr;
    if (m_system) m_system->Add(*this);
}

void Animator::OnDisable() {
    // Leaves the system it joined, which was kept for this; an animator enabled without one has
    // nothing to leave.
    if (m_system) m_system->Remove(*this);
    m_system = nullptr;
}

// ------------------------------------------------------------------------------------------------ parameters

AnimatorParameterId Animator::ParameterId(std::string_view name) const {
    // The id carries the controller it was made from, so Parameter can refuse it after a change of
    // controller. An unknown name, or no controller, gives index -1.
    const AnimatorController* controller = m_controller.Get();
    return {controller, controller ? controller->FindParameter(name) : -1};
}

AnimatorStateId Animator::StateId(std::string_view layer, std::string_view state) const {
    const AnimatorController* controller = m_controller.Get();
    const int l = controller ? controller->FindLayer(layer) : -1;
    return {controller, l, l < 0 ? -1 : controller->FindState(l, state)};
}

// The check shared by the getters and setters: returns the index into m_values, or -1 for an
// unknown name, an id from another controller or a parameter of the wrong type.
int Animator::Parameter(AnimatorParameterId id, AnimatorParameterType type) const {
    if (!m_ready || id.controller != m_ready || id.index < 0) return -1;
    const AnimatorParameterType actual = m_ready->parameters[static_cast<size_t>(id.index)].type;
    // Bool reads also answer for triggers (whether one is set).
    const bool fits =
        actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    return fits ? id.index : -1;
}

bool Animator::SetFloat(AnimatorParameterId id, float value) {
    const int p = Parameter(id, AnimatorParameterType::Float);
    // A parameter may scale a state's speed, where one infinite or NaN value would spoil the
    // state's time for good.
    if (p < 0 || !std::isfinite(value)) return false;
    m_values[p].number = value;
    return true;
}

bool Animator::SetInteger(AnimatorParameterId id, int value) {
    const int p = Parameter(id, AnimatorParameterType::Int);
    if (p < 0) return false;
    m_values[p].integer = value;
    return true;
}

bool Animator::SetBool(AnimatorParameterId id, bool value) {
    const int p = Parameter(id, AnimatorParameterType::Bool);
    // Parameter accepts triggers when asked for Bool, so the second test is what keeps this from
    // setting one.
    if (p < 0 || m_ready->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Bool) return false;
    m_values[p].flag = value;
    return true;
}

bool Animator::SetTrigger(AnimatorParameterId id) {
    const int p = Parameter(id, AnimatorParameterType::Trigger);
    if (p < 0) return false;
    // Stays set until a transition that has it as a condition starts, or until ResetTrigger.
    m_values[p].flag = true;
    return true;
}

bool Animator::ResetTrigger(AnimatorParameterId id) {
    const int p = Parameter(id, AnimatorParameterType::Trigger);
    if (p < 0) return false;
    m_values[p].flag = false;
    return true;
}

std::optional<float> Animator::GetFloat(AnimatorParameterId id) const {
    const int p = Parameter(id, AnimatorParameterType::Float);
    return p < 0 ? std::nullopt : std::optional<float>(m_values[p].number);
}

std::optional<int> Animator::GetInteger(AnimatorParameterId id) const {
    const int p = Parameter(id, AnimatorParameterType::Int);
    return p < 0 ? std::nullopt : std::optional<int>(m_values[p].integer);
}

std::optional<bool> Animator::GetBool(AnimatorParameterId id) const {
    const int p = Parameter(id, AnimatorParameterType::Bool);
    return p < 0 ? std::nullopt : std::optional<bool>(m_values[p].flag);
}

// By name: resolved on each call, for tools, tests and one-off calls.
bool Animator::SetFloat(std::string_view name, float value) { return SetFloat(ParameterId(name), value); }
bool Animator::SetInteger(std::string_view name, int value) { return SetInteger(ParameterId(name), value); }
bool Animator::SetBool(std::string_view name, bool value) { return SetBool(ParameterId(name), value); }
bool Animator::SetTrigger(std::string_view name) { return SetTrigger(ParameterId(name)); }
bool Animator::ResetTrigger(std::string_view name) { return ResetTrigger(ParameterId(name)); }
std::optional<float> Animator::GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
std::optional<int> Animator::GetInteger(std::string_view name) const { return GetInteger(ParameterId(name)); }
std::optional<bool> Animator::GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }

// ------------------------------------------------------------------------------------------------ layers and states

std::optional<int> Animator::GetLayerIndex(std::string_view name) const {
    const int l = m_ready ? m_ready->FindLayer(name) : -1;
    return l < 0 ? std::nullopt : std::optional<int>(l);
}

std::string_view Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    // During a cross-fade this is still the state being left; the one coming in is the next state.
    return m_ready->layers[layer].states[m_layers[layer].current].name;
}

std::string_view Animator::GetNextStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount() || m_layers[layer].next < 0) return {};
    return m_ready->layers[layer].states[m_layers[layer].next].name;
}

bool Animator::IsInState(std::string_view layer, std::string_view state) const {
    const auto index = GetLayerIndex(layer);
    return index && GetCurrentStateName(*index) == state;
}

bool Animator::IsInState(AnimatorStateId id) const {
    // StateId gives state -1 when the layer is unknown, so testing the state also covers the layer
    // index used below.
    if (!m_ready || id.controller != m_ready || id.state < 0) return false;
    return m_layers[static_cast<size_t>(id.layer)].current == id.state;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && m_layers[layer].next >= 0;
}

std::optional<float> Animator::GetNormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return std::nullopt;
    return Normalized(layer, m_layers[layer].current, m_layers[layer].time);
}

bool Animator::SetLayerWeight(int layer, float weight) {
    // Tested before clamping, so that NaN cannot become a weight.
    if (layer < 0 || layer >= LayerCount() || !std::isfinite(weight)) return false;
    m_layers[layer].weight = Clamp01(weight);
    return true;
}

std::optional<float> Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return std::nullopt;
    return m_layers[layer].weight;
}

std::optional<int> Animator::FindClipEvent(std::string_view name) const {
    const AnimatorController* controller = m_controller.Get();
    const int id = controller ? controller->FindEvent(name) : -1;
    return id < 0 ? std::nullopt : std::optional<int>(id);
}

// ------------------------------------------------------------------------------------------------ evaluation

float Animator::StateSpeed(const AnimatorController::State& state) const {
    // A negative index means that no parameter scales this state's speed.
    if (state.speedParameter < 0) return state.speed;
    return state.speed * std::max(0.f, m_values[state.speedParameter].number);   // no playing backwards
}

// Counts passes without wrapping: 5 s into a 2 s state gives 2.5. ExitTimeReached needs the whole
// part to tell one loop from the next.
float Animator::Normalized(int layer, int state, float time) const {
    return time / m_ready->GetState(layer, state).length;
}

bool Animator::ExitTimeReached(int layer, const AnimatorController::Transition& t) const {
    if (!t.hasExitTime) return true;
    const LayerRun& run = m_layers[layer];
    const float now = Normalized(layer, run.current, run.time);
    const float exit = t.exitTime;
    // An exit time of 1 or more on a looping state counts passes since the state began, as on one
    // that does not loop: 2.5 is reached after two and a half passes and stays reached.
    if (m_ready->GetState(layer, run.current).loop && exit < 1.f) {
        // Met once per loop: when this frame took the time past exit + k for some whole k.
        return std::floor(now - exit) > std::floor(run.previousNormalized - exit);
    }
    return now >= exit;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    // Conditions are joined by "and". A transition without any passes here, so its exit time alone
    // decides.
    for (uint32_t i = 0; i < t.conditionCount; ++i) {
        const AnimatorController::Condition& c = m_ready->GetCondition(t.firstCondition + i);
        const Value& v = m_values[c.parameter];
        const bool isInt = m_ready->parameters[c.parameter].type == AnimatorParameterType::Int;
        // Thresholds are floats, so integers are compared as floats, which is exact up to 2^24 in
        // magnitude.
        const float number = isInt ? static_cast<float>(v.integer) : v.number;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
        case AnimatorConditionMode::Less: holds = number < c.threshold; break;
        case AnimatorConditionMode::Equals: holds = number == c.threshold; break;
        case AnimatorConditionMode::NotEqual: holds = number != c.threshold; break;
        case AnimatorConditionMode::If: holds = v.flag; break;
        case AnimatorConditionMode::IfNot: holds = !v.flag; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Start(int layer, const AnimatorController::Transition& t) {
    // Triggers are used up only here, when a transition really starts. One set while the exit time
    // is still ahead therefore waits for it, and triggers this transition does not test stay set.
    for (uint32_t i = 0; i < t.conditionCount; ++i) {
        const int p = m_ready->GetCondition(t.firstCondition + i).parameter;
        if (m_ready->parameters[p].type == AnimatorParameterType::Trigger) m_values[p].flag = false;
    }
    LayerRun& run = m_layers[layer];
    if (run.next >= 0) {
        // Interrupted mid-fade: carry on from whichever of the two states shows more.
        if (run.fade >= 0.5f * run.fadeDuration) {
            // In a 0.4 s fade, the incoming state is kept from 0.2 s on; before that the outgoing
            // one stays. The other state's share of the pose drops out at once, as a layer blends
            // two states at most.
            run.current = run.next;
            run.time = run.nextTime;
        }
        run.next = -1;
    }
    // The offset is a fraction of the destination's length: 0.25 into a 2 s state starts it at 0.5
    // s.
    const float start = t.offset * m_ready->GetState(layer, t.destination).length;
    // Without a fade the state changes at once. Only a positive duration sets next, which keeps
    // the division by fadeDuration in Evaluate away from zero.
    if (t.duration <= 0.f) {
        run.current = t.destination;
        run.time = start;
        run.previousNormalized = t.offset;
    } else {
        run.next = t.destination;
        run.nextTime = start;
        run.fade = 0.f;
        run.fadeDuration = t.duration;
    }
}

// The events of a state between two of its times: those at or after `from` and before `to`, so each fires once
// per pass however the frames fall. A frame longer than a whole pass reports each event once, so at most two
// passes are looked at.
void Animator::PassCues(int layer, int stateIndex, float from, float to) {
    const AnimatorController::State& state = m_ready->GetState(layer, stateIndex);
    // Time that stands still passes no events, so a cue at the current time is not reported again
    // each frame.
    if (state.cueCount == 0 || !(to > from)) return;
    const float end = to / state.length;
    // A looping state looks back one pass at most. From 0.2 to 3.5 passes, begin becomes 2.5 and
    // passes 2 and 3 are searched: a cue at 0.6 is found at 2.6 and one at 0.1 at 3.1, once each.
    const float begin = state.loop ? std::max(from / state.length, end - 1.f) : from / state.length;
    const float first = state.loop ? std::floor(begin) : 0.f;
    for (const float pass : {first, first + 1.f}) {
        for (uint32_t i = 0; i < state.cueCount; ++i) {
            const AnimatorController::Cue& cue = m_ready->GetCue(state.firstCue + i);
            const float at = pass + cue.at;
            if (begin <= at && at < end) m_passedEvents.push_back(cue.event);
        }
        // A state that does not loop has just the one pass, so time running on past its end
        // reports nothing more.
        if (!state.loop) return;
    }
}

void Animator::StepLayer(int layer, float deltaTime) {
    LayerRun& run = m_layers[layer];
    // Taken before the time moves, so ExitTimeReached sees exactly the stretch this step covers.
    run.previousNormalized = Normalized(layer, run.current, run.time);
    const float before = run.time;
    run.time += deltaTime * StateSpeed(m_ready->GetState(layer, run.current));
    PassCues(layer, run.current, before, run.time);
    if (run.next >= 0) {
        const float nextBefore = run.nextTime;
        run.nextTime += deltaTime * StateSpeed(m_ready->GetState(layer, run.next));
        // Both states of a cross-fade report their events, whatever their share of the pose.
        PassCues(layer, run.next, nextBefore, run.nextTime);
        // The fade runs on the animator's time; the speeds of the two states do not affect it.
        run.fade += deltaTime;
        if (run.fade >= run.fadeDuration) {
            run.current = run.next;
            run.time = run.nextTime;
            run.next = -1;
            // The old value belonged to the state just left. Starting from the new state's own
            // time keeps the two from being compared in the exit-time test below.
            run.previousNormalized = Normalized(layer, run.current, run.time);
        }
    }

    const AnimatorController::Layer& info = m_ready->GetLayer(layer);
    // The state the layer is going to. Without the skip below, an any-state transition would
    // restart its own destination every frame for as long as its conditions hold.
    const int heading = run.next >= 0 ? run.next : run.current;
    for (uint32_t i = 0; i < info.anyTransitionCount; ++i) {
        const AnimatorController::Transition& t = m_ready->GetTransition(info.firstAnyTransition + i);
        if (t.destination == heading && !t.canTransitionToSelf) continue;
        if (ExitTimeReached(layer, t) && ConditionsHold(t)) return Start(layer, t);
    }
    if (run.next >= 0) return;   // a cross-fade runs to its end unless an any-state transition takes over
    const AnimatorController::State& state = m_ready->GetState(layer, run.current);
    // The first transition that qualifies wins, so their order is their priority. A layer starts
    // one per step at most, and any-state transitions come first.
    for (uint32_t i = 0; i < state.transitionCount; ++i) {
        const AnimatorController::Transition& t = m_ready->GetTransition(state.firstTransition + i);
        if (ExitTimeReached(layer, t) && ConditionsHold(t)) return Start(layer, t);
    }
}

// Lays one state over the pose built so far, by the layer's weight. Channels the clip does not
// animate keep the value from the layers below.
void Animator::ApplyState(int layer, int stateIndex, float time, float weight) {
    const AnimatorController::State& state = m_ready->GetState(layer, stateIndex);
    const AnimationClip* clip = state.clip;
    // A state without a clip leaves the pose below as it is.
    if (!clip) return;
    const float at = ClipTime(state, time);
    const bool full = weight >= 1.f;
    for (size_t t = 0; t < clip->TrackCount(); ++t) {
        // Tracks are numbered per clip and slots per controller; this table, starting at the
        // state's first entry, leads from one to the other.
        const uint32_t slot = m_ready->TrackSlot(state.firstTrackSlot + static_cast<uint32_t>(t));
        const uint8_t channels = clip->Channels(t);
        if (channels & kChannelPosition) {
            const Vector3 p = clip->SamplePosition(t, at);
            m_position[slot] = full ? p : LerpUnclamped(m_position[slot], p, weight);
        }
        if (channels & kChannelRotation) {
            const Quaternion q = clip->SampleRotation(t, at);
            m_rotation[slot] = full ? q : Nlerp(m_rotation[slot], q, weight);
        }
        if (channels & kChannelScale) {
            const Vector3 s = clip->SampleScale(t, at);
            m_scale[slot] = full ? s : LerpUnclamped(m_scale[slot], s, weight);
        }
    }
}

// During a cross-fade both states add their difference from the pose below the layer, each by its share of the
// layer's weight; a channel only one of them animates keeps the pose below for the other's share.
void Animator::AddState(int layer, int stateIndex, float time, float weight) {
    const AnimatorController::State& state = m_ready->GetState(layer, stateIndex);
    const AnimationClip* clip = state.clip;
    if (!clip || weight <= 0.f) return;
    const float at = ClipTime(state, time);
    for (size_t t = 0; t < clip->TrackCount(); ++t) {
        const uint32_t slot = m_ready->TrackSlot(state.firstTrackSlot + static_cast<uint32_t>(t));
        const uint8_t channels = clip->Channels(t);
        if (channels & kChannelPosition) {
            // Measured from the saved pose below, not from m_position, so the order of the two
            // states does not matter. With 0 below, values 2 and 4 and shares 0.75 and 0.25, the
            // sum is 1.5 + 1 = 2.5.
            m_position[slot] += weight * (clip->SamplePosition(t, at) - m_belowPosition[slot]);
        }
        if (channels & kChannelRotation) {
            const Quaternion& below = m_belowRotation[slot];
            Quaternion q = clip->SampleRotation(t, at);
            // Puts q on the same side as the pose below, or two nearly equal rotations with
            // opposite signs would give a large difference.
            if (glm::dot(below, q) < 0.f) q = -q;
            // A weighted sum is in general not of unit length; WritePose normalises it before use.
            m_rotation[slot] = m_rotation[slot] + (q - below) * weight;
        }
        if (channels & kChannelScale) m_scale[slot] += weight * (clip->SampleScale(t, at) - m_belowScale[slot]);
    }
}

void Animator::WritePose() {
    const auto& bindings = m_ready->Bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        GameObject* part = m_parts[i].Get();
        // Empty for a part that Rebind did not find.
        if (!part) continue;
        Transform& t = part->GetTransform();
        // Only channels that the binding names are written, so other code may move the rest of the
        // part freely.
        const uint8_t channels = bindings[i].channels;
        // Unchanged values are not written, so a still pose does not mark the parts' subtrees as moved.
        const bool movePosition = (channels & kChannelPosition) && t.LocalPosition() != m_position[i];
        const Quaternion rotation = glm::normalize(m_rotation[i]);
        const bool turn = (channels & kChannelRotation) && t.LocalRotation() != rotation;
        if (movePosition && turn) {
            t.SetLocalPositionAndRotation(m_position[i], rotation);
        } else if (movePosition) {
            t.SetLocalPosition(m_position[i]);
        } else if (turn) {
            t.SetLocalRotation(rotation);
        }
        if ((channels & kChannelScale) && t.LocalScale() != m_scale[i]) t.SetLocalScale(m_scale[i]);
    }
}

void Animator::Evaluate(float deltaTime) {
    // Also catches a reference that has come to resolve to another controller without a call to
    // SetController.
    if (m_controller.Get() != m_ready) {
        Initialise();
        Rebind();
    }
    if (!m_ready) return;
    deltaTime *= m_speed;
    // A negative, infinite or NaN step counts as zero: times stand still, but transitions are
    // still tested and the pose is still written.
    if (!(deltaTime >= 0.f && deltaTime < kInfinity)) deltaTime = 0.f;
    // Layers of weight 0 are stepped too, so their states and events run on and they are at the
    // right point when they fade in.
    for (int l = 0; l < LayerCount(); ++l) StepLayer(l, deltaTime);

    // The pose is built afresh from the rest pose each frame. Starting from the last result would
    // let partial weights pile up, and channels that the playing states leave alone would not
    // return to rest.
    m_position = m_restPosition;
    m_rotation = m_restRotation;
    m_scale = m_restScale;
    // Later layers go on top of earlier ones, so at full weight a layer replaces what its clip
    // animates.
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerRun& run = m_layers[l];
        if (run.weight <= 0.f) continue;
        if (run.next < 0) {
            ApplyState(l, run.current, run.time, run.weight);
            continue;
        }
        // After 0.1 s of a 0.4 s fade this is 0.25, so the outgoing state gets 0.75 of the layer's
        // weight and the incoming one 0.25.
        const float fade = Clamp01(run.fade / run.fadeDuration);
        // Saved before either state is added, since AddState changes the pose while both need the
        // same one to measure from.
        m_belowPosition = m_position;
        m_belowRotation = m_rotation;
        m_belowScale = m_scale;
        AddState(l, run.current, run.time, run.weight * (1.f - fade));
        AddState(l, run.next, run.nextTime, run.weight * fade);
    }
    WritePose();
    // Comes after WritePose, so listeners find this frame's pose on the parts.
    RaisePassedEvents();
}

// After the stepping, so a listener that changes the animator (its controller, even) changes no state in use.
void Animator::RaisePassedEvents() {
    // Goes by index and reads the size anew each time, because a listener may empty the list by
    // changing the controller.
    for (size_t i = 0; i < m_passedEvents.size(); ++i) m_onClipEvent(m_passedEvents[i]);
    m_passedEvents.clear();
}

}  // namespace engine
