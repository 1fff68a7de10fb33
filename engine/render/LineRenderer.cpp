/*
 * Describes a polyline's settings to content, registers it with the render system while it is
 * enabled, and turns its points into world space on request.
 */
#include "engine/render/LineRenderer.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void LineRenderer::Describe(Fields<LineRenderer>& f) {
    f("m_positions", &LineRenderer::m_positions)("m_useWorldSpace", &LineRenderer::m_useWorldSpace)(
        "m_loop", &LineRenderer::m_loop)("m_startWidth", &LineRenderer::m_startWidth)(
        "m_endWidth", &LineRenderer::m_endWidth)("m_startColor", &LineRenderer::m_startColor)(
        "m_endColor", &LineRenderer::m_endColor);
}

void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
    out.clear();
    for (const Vector3& p : m_positions) out.push_back(m_useWorldSpace ? p : GetTransform().TransformPoint(p));
    // A loop needs at least three points: with two, the way back would only retrace the one
    // segment. A loop of 4 points gives 5 out.
    if (m_loop && out.size() > 2) out.push_back(out.front());
}

void LineRenderer::OnEnable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void LineRenderer::OnDisable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

}  // namespace engine
