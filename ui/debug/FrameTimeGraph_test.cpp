#include "ui/debug/FrameTimeGraph.h"

#include "engine/ui/UITestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

class FrameTimeGraphTest : public engine::UITestWorld {};

// More frames than bars: the oldest drop out, the newest bar sits at the right edge and a frame over the scale is
// cut at the top; the budget line comes last, over the bars (the bars are the secondary colour).
TEST_F(FrameTimeGraphTest, KeepsTheLastFramesNewestAtTheRightUnderTheBudgetLine) {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& rect = Element("Graph", canvas, {0.f, 0.f}, {240.f, 100.f});
    FrameTimeGraph& graph = rect.GetGameObject().AddComponent<FrameTimeGraph>();
    ASSERT_EQ(graph.m_frameCount, 120);
    for (int frame = 1; frame <= 130; ++frame) graph.AddSample(static_cast<float>(frame) * 0.25f);
    graph.AddSample(500.f);

    const std::vector<float> samples = graph.Samples();
    ASSERT_EQ(samples.size(), 120u);
    EXPECT_FLOAT_EQ(samples.front(), 12 * 0.25f);
    EXPECT_FLOAT_EQ(samples.back(), 500.f);

    Layout();
    const engine::UIMesh& mesh = graph.Mesh();
    EXPECT_EQ(mesh.secondaryCount, 4u * 120u) << "one bar per kept frame";
    ASSERT_EQ(mesh.vertices.size(), 4u * 121u) << "and the line";
    const float lineY = mesh.vertices[mesh.secondaryCount].position.y;   // the line's top edge
    EXPECT_NEAR(lineY, rect.Rect().y + graph.m_budgetMs / graph.m_scaleMs * 100.f + 1.f, 0.01f);
    float right = -1e9f, top = -1e9f;
    for (size_t v = mesh.secondaryCount - 4; v < mesh.secondaryCount; ++v) {
        right = std::max(right, mesh.vertices[v].position.x);
        top = std::max(top, mesh.vertices[v].position.y);
    }
    EXPECT_NEAR(right, rect.Rect().XMax() - 1.f, 0.01f) << "the newest bar ends at the right edge";
    EXPECT_NEAR(top, rect.Rect().YMax(), 0.01f) << "a frame over the scale is cut at the top";
}

}  // namespace
}  // namespace game
