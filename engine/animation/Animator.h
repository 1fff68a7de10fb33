#pragma once
// Plays an AnimatorController on this object's parts: parameters drive transitions between states, each layer
// samples its state's clip (cross-fading during a transition) and overrides the layers below by its weight.
// Parts are found by path below this object once, when the animator is first enabled; their local pose at that
// moment is the rest pose that channels no layer animates fall back to.
//
// An AnimationSystem evaluates every enabled animator after LateUpdate; a disabled animator (or one on an
// inactive object) is off that list and costs nothing, and resumes where it stopped. Runtime lookups of names
// the controller does not have return false / none.
//
// Code that drives an animator every frame resolves its names once (ParameterId, StateId) and passes the ids.
// Clip events are reported once each time a playing state passes them (both states of a cross-fade), after the
// frame's pose is written: OnClipEvent raises the event's id, which FindClipEvent gives for a name.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorIds.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class AnimationSystem;

class Animator final : public Component {
public:
    static void Describe(Fields<Animator>& f);
    AssetRef<AnimatorController> m_controller;   // states, parameters and clips
    float m_speed = 1.f;                          // playback rate of every layer, 0 or more
    bool m_unscaledTime = false;                  // play on unscaled time (menus while the game is paused)

    // Replaces the controller: parameters, states and bindings start afresh.
    void SetController(AssetRef<AnimatorController> controller);

    // The controller the ids below are resolved against (the one the animator plays, or will on its next frame).
    const AnimatorController* Controller() const { return m_controller.Get(); }
    AnimatorParameterId ParameterId(std::string_view name) const;
    AnimatorStateId StateId(std::string_view layer, std::string_view state) const;

    // ---- parameters: false / none for a name or id the controller lacks or a parameter of another type
    bool SetFloat(AnimatorParameterId id, float value);
    bool SetInteger(AnimatorParameterId id, int value);
    bool SetBool(AnimatorParameterId id, bool value);
    bool SetTrigger(AnimatorParameterId id);
    bool ResetTrigger(AnimatorParameterId id);
    std::optional<float> GetFloat(AnimatorParameterId id) const;
    std::optional<int> GetInteger(AnimatorParameterId id) const;
    std::optional<bool> GetBool(AnimatorParameterId id) const;
    bool SetFloat(std::string_view name, float value);
    bool SetInteger(std::string_view name, int value);
    bool SetBool(std::string_view name, bool value);
    bool SetTrigger(std::string_view name);     // stays set until a transition uses it or ResetTrigger
    bool ResetTrigger(std::string_view name);
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<int> GetInteger(std::string_view name) const;
    std::optional<bool> GetBool(std::string_view name) const;   // Bool and Trigger parameters

    // ---- layers and states
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    std::optional<int> GetLayerIndex(std::string_view name) const;
    // The state a layer is in; during a cross-fade the one it is leaving. "" for a layer it does not have.
    std::string_view GetCurrentStateName(int layer) const;
    std::string_view GetNextStateName(int layer) const;   // the state being faded to; "" when not in a transition
    bool IsInState(std::string_view layer, std::string_view state) const;
    bool IsInState(AnimatorStateId id) const;   // the state the layer is in (or leaving, during a cross-fade)
    bool IsInTransition(int layer) const;
    // Time in the current state as a fraction of its length: 0 on entry, 1 after one pass; a looping state keeps
    // counting (2.5 is half way through its third loop).
    std::optional<float> GetNormalizedTime(int layer) const;
    bool SetLayerWeight(int layer, float weight);
    std::optional<float> GetLayerWeight(int layer) const;

    // ---- clip events
    std::optional<int> FindClipEvent(std::string_view name) const;   // none when no clip of the controller has it
    Event<int>& OnClipEvent() { return m_onClipEvent; }

    // Finds the animated parts again (after parts were added or replaced); keeps the rest pose of known ones.
    void Rebind();
    // Advances the state machines by deltaTime seconds and poses the parts. Called by the AnimationSystem.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct Value {
        float number = 0.f;
        int integer = 0;
        bool flag = false;
    };
    struct LayerRun {
        int current = 0;
        float time = 0.f;            // seconds into the current state, at its speed
        float previousNormalized = 0.f;
        int next = -1;               // the state being faded to, or -1
        float nextTime = 0.f;
        float fade = 0.f;            // seconds into the cross-fade
        float fadeDuration = 0.f;
        float weight = 1.f;
    };

    void Initialise();
    int Parameter(AnimatorParameterId id, AnimatorParameterType type) const;
    float StateSpeed(const AnimatorController::State& state) const;
    float Normalized(int layer, int state, float time) const;
    bool ExitTimeReached(int layer, const AnimatorController::Transition& t) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void Start(int layer, const AnimatorController::Transition& t);
    void StepLayer(int layer, float deltaTime);
    void PassCues(int layer, int state, float from, float to);
    void RaisePassedEvents();
    void ApplyState(int layer, int state, float time, float weight);
    void AddState(int layer, int state, float time, float weight);
    void WritePose();

    const AnimatorController* m_ready = nullptr;   // the controller the state below was built for
    std::vector<Value> m_values;
    std::vector<LayerRun> m_layers;
    bool m_bound = false;
    std::vector<Ref<GameObject>> m_parts;   // per binding of the controller
    std::vector<Vector3> m_restPosition, m_restScale, m_position, m_scale, m_belowPosition, m_belowScale;
    std::vector<Quaternion> m_restRotation, m_rotation, m_belowRotation;
    AnimationSystem* m_system = nullptr;
    uint32_t m_systemIndex = 0;
    std::vector<int> m_passedEvents;   // this evaluation's, raised once the pose is written
    Event<int> m_onClipEvent;
};

}  // namespace engine
