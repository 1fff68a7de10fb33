/*
 * Keeps a queue of timed positions, oldest at the front. LateUpdate drops expired points before it
 * considers adding the current position, so a trail that no longer emits still shrinks. Enabling
 * empties the queue, so no ribbon joins the old place to the new.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace engine {

void TrailRenderer::Describe(Fields<TrailRenderer>& f) {
    f("m_time", &TrailRenderer::m_time)("m_minVertexDistance", &TrailRenderer::m_minVertexDistance)(
        "m_startWidth", &TrailRenderer::m_startWidth)("m_endWidth", &TrailRenderer::m_endWidth)(
        "m_startColor", &TrailRenderer::m_startColor)("m_endColor", &TrailRenderer::m_endColor)(
        "m_emitting", &TrailRenderer::m_emitting);
}

float TrailRenderer::AgeFraction(const Point& point) const {
    const double now = Time::Current().GameTime();
    // The floor avoids dividing by zero when m_time is 0.
    return Clamp01(static_cast<float>(now - point.time) / std::max(m_time, 1e-4f));
}

void TrailRenderer::OnEnable() {
    m_points.clear();
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void TrailRenderer::OnDisable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Current().GameTime();
    while (!m_points.empty() && now - m_points.front().time >= m_time) m_points.pop_front();
    if (!m_emitting) return;
    const Vector3 position = GetTransform().Position();
    // The empty test comes first because back() needs an element. At 0.05 m a frame and a 0.095 m
    // minimum, every second frame records.
    if (m_points.empty() || Distance(m_points.back().position, position) >= m_minVertexDistance) {
        m_points.push_back({position, now});
    }
}

}  // namespace engine
