/*
 * Keeps frame times in a ring and turns them into a mesh of bars with a budget line. AddSample
 * overwrites the slot at m_next and marks the mesh dirty, so that Rebuild can draw the new state.
 * Samples and Rebuild both find the oldest entry from m_next and m_count, so these two must stay
 * in step with the ring.
 */
#include "ui/debug/FrameTimeGraph.h"

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAtlas.h"

#include <algorithm>

namespace game {

void FrameTimeGraph::Describe(engine::Fields<FrameTimeGraph>& f) {
    DescribeGraphic(f);
    f("m_frameCount", &FrameTimeGraph::m_frameCount)("m_scaleMs", &FrameTimeGraph::m_scaleMs)(
        "m_budgetMs", &FrameTimeGraph::m_budgetMs)("m_barColor", &FrameTimeGraph::m_barColor);
}

// The first sample fixes the ring's size, so a later change to m_frameCount has no effect; a count
// below 1 gives one slot.
void FrameTimeGraph::AddSample(float milliseconds) {
    // Made on the first sample, not on waking: a graph in a hidden panel keeps counting.
    if (m_samples.empty()) m_samples.assign(static_cast<size_t>(std::max(m_frameCount, 1)), 0.f);
    m_samples[m_next] = milliseconds;
    m_next = (m_next + 1) % m_samples.size();
    m_count = std::min(m_count + 1, m_samples.size());
    SetMeshDirty();
}

std::vector<float> FrameTimeGraph::Samples() const {
    std::vector<float> ordered;
    ordered.reserve(m_count);
    if (m_samples.empty()) return ordered;
    // The size is added before m_count is taken off so the unsigned sum can't wrap: 3 samples in
    // 120 slots give (3 + 120 - 3) % 120 = 0.
    const size_t first = (m_next + m_samples.size() - m_count) % m_samples.size();
    for (size_t i = 0; i < m_count; ++i) ordered.push_back(m_samples[(first + i) % m_samples.size()]);
    return ordered;
}

const engine::Image2D* FrameTimeGraph::Texture(const BuildContext& context) const { return &context.atlas.Texture(); }

void FrameTimeGraph::Rebuild(const BuildContext& context, engine::UIMesh& mesh) {
    const engine::UIRect rect = GetRectTransform().Rect();
    // Written as a negation so that a NaN scale is refused as well as zero and negative ones.
    if (m_samples.empty() || rect.width <= 0.f || rect.height <= 0.f || !(m_scaleMs > 0.f)) return;
    mesh.Reserve(m_samples.size() + 1);
    const engine::Vector2 white = context.atlas.WhiteUV();
    const float barWidth = rect.width / static_cast<float>(m_samples.size());
    const size_t size = m_samples.size();
    const size_t first = (m_next + size - m_count) % size;
    const size_t offset = size - m_count;   // the newest bar stays at the right edge
    for (size_t i = 0; i < m_count; ++i) {
        const float height = std::clamp(m_samples[(first + i) % size] / m_scaleMs, 0.f, 1.f) * rect.height;
        if (height <= 0.f) continue;
        // With 3 samples in 120 slots the bars take columns 117 to 119.
        const float x = rect.x + barWidth * static_cast<float>(offset + i);
        // Bars leave a gap of one unit but stay at least one unit wide.
        mesh.AddQuad({x, rect.y}, {x + std::max(barWidth - 1.f, 1.f), rect.y + height}, white, white);
    }
    // The bars are the secondary part (the first vertices); the line comes last so it is drawn over them.
    mesh.secondaryCount = static_cast<uint32_t>(mesh.vertices.size());
    const float line = std::clamp(m_budgetMs / m_scaleMs, 0.f, 1.f) * rect.height;
    mesh.AddQuad({rect.x, rect.y + line - 1.f}, {rect.XMax(), rect.y + line + 1.f}, white, white);
}

}  // namespace game
