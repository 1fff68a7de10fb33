/*
 * Scales and moves a set of targets about the effect object's position along a damped cosine
 * curve. Play records the rest pose and enables the component, Update advances the time and
 * applies the curve, and disabling the component puts the recorded pose back, whether the time ran
 * out or something else disabled it midway.
 */
#include "game/economy/SquashEffect.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

#include <cmath>

namespace game {
namespace {

// The outermost objects under `root` that draw a mesh: a mesh inside another target moves with it already.
void GatherMeshObjects(engine::Transform& root, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (engine::Transform* child : root.Children()) {
        engine::GameObject& object = child->GetGameObject();
        if (object.GetComponent<engine::MeshRenderer>()) {
            out.emplace_back(&object);
        } else {
            GatherMeshObjects(*child, out);
        }
    }
}

}  // namespace

void SquashEffect::Describe(engine::Fields<SquashEffect>& f) {
    f("m_squash", &SquashEffect::m_squash)("m_duration", &SquashEffect::m_duration)
     ("m_wobbles", &SquashEffect::m_wobbles)("m_targets", &SquashEffect::m_targets);
}

void SquashEffect::Link(engine::DecodeContext& context) {
    // The conditions are written as negated ranges so that a NaN, which fails every comparison, is
    // reported too.
    if (!(m_squash >= 0.f && m_squash <= 0.9f)) context.Fail("m_squash must lie in 0..0.9");
    if (!(m_duration > 0.f)) context.Fail("m_duration must be above 0");
    if (!(m_wobbles >= 0.f)) context.Fail("m_wobbles must not be negative");
}

// The envelope falls from 1 to 0 and flattens at the end, so the wobble fades out without a jerk.
// With squash 0.4, wobbles 2 and u 0.5, the envelope is 0.25 and the cosine of 2 pi is 1, giving 1
// - 0.4 * 0.25 = 0.9.
float SquashEffect::HeightFactor(float squash, float wobbles, float u) {
    const float t = engine::Clamp01(u);
    const float envelope = (1.f - t) * (1.f - t);
    return 1.f - squash * envelope * std::cos(2.f * engine::kPi * wobbles * t);
}

void SquashEffect::Awake() {
    if (m_targets.empty()) GatherMeshObjects(GetTransform(), m_targets);
    m_rest.reserve(m_targets.size());
    SetEnabled(false);
}

void SquashEffect::Play() {
    // During a play the targets are deformed, so recording them again would make the squashed pose
    // their new rest pose.
    if (!m_playing) {
        m_rest.clear();
        for (const engine::Ref<engine::GameObject>& entry : m_targets) {
            if (engine::GameObject* target = entry.Get()) {
                const engine::Transform& t = target->GetTransform();
                m_rest.push_back({entry, t.LocalPosition(), t.LocalScale()});
            }
        }
    }
    m_time = 0.f;
    m_playing = true;
    SetEnabled(true);
    Apply(HeightFactor(m_squash, m_wobbles, 0.f));
}

void SquashEffect::Update() {
    m_time += engine::Time::Current().DeltaTime();
    if (m_time >= m_duration) {
        SetEnabled(false);   // restores the rest pose
        return;
    }
    Apply(HeightFactor(m_squash, m_wobbles, m_time / m_duration));
}

void SquashEffect::OnDisable() {
    // m_rest still holds the last play's poses afterwards, so without this check a later disable
    // could pull targets back to an outdated place.
    if (m_playing) Restore();
    m_playing = false;
}

void SquashEffect::Apply(float height) {
    // As much wider as it is lower, so the look keeps its volume.
    const float width = 1.f / std::sqrt(std::max(height, 0.05f));
    const engine::Vector3 factor(width, height, width);
    const engine::Vector3 pivot = GetTransform().Position();
    for (const Rest& rest : m_rest) {
        engine::GameObject* target = rest.target.Get();
        if (!target) continue;
        engine::Transform& t = target->GetTransform();
        const engine::Transform* parent = t.Parent();
        // Working from the rest pose keeps the factors from piling up frame after frame, and going
        // through the parent's present transform carries its movement along.
        const engine::Vector3 restWorld = parent ? parent->TransformPoint(rest.localPosition) : rest.localPosition;
        t.SetPosition(pivot + (restWorld - pivot) * factor);
        t.SetLocalScale(rest.localScale * factor);
    }
}

void SquashEffect::Restore() {
    for (const Rest& rest : m_rest) {
        if (engine::GameObject* target = rest.target.Get()) {
            engine::Transform& t = target->GetTransform();
            t.SetLocalPosition(rest.localPosition);
            t.SetLocalScale(rest.localScale);
        }
    }
}

}  // namespace game
