#include "engine/render/TrailRenderer.h"

#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// A headless frame is 1/60 s; the object moves 0.05 m along X each frame.
class TrailTest : public TestWorld {
protected:
    void SetUp() override {
        m_object = &Create("Blade");
        m_trail = &m_object->AddComponent<TrailRenderer>();
        m_trail->m_minVertexDistance = 0.095f;   // every other frame, clear of rounding
        m_trail->m_time = 0.5f;
    }
    void Move(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_object->GetTransform().Translate({0.05f, 0.f, 0.f});
            Frames(1);
        }
    }
    GameObject* m_object = nullptr;
    TrailRenderer* m_trail = nullptr;
};

TEST_F(TrailTest, KeepsAPointEveryMinimumDistance) {
    Move(20);   // 1 m
    const auto& points = m_trail->Points();
    ASSERT_EQ(points.size(), 10u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].position.x - points[i - 1].position.x, 0.1f, 1e-4f);
    }
}

TEST_F(TrailTest, PointsExpireAfterTheirTime) {
    Move(60);   // 3 m in one second: only the last half second, 1.5 m, remains
    const auto& points = m_trail->Points();
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().position.x, 3.f - 1.5f, 0.15f);
    EXPECT_NEAR(m_trail->AgeFraction(points.back()), 0.f, 0.07f);
    EXPECT_GT(m_trail->AgeFraction(points.front()), 0.85f);
}

TEST_F(TrailTest, StoppingEmissionLetsTheTrailShrinkAway) {
    Move(20);
    m_trail->m_emitting = false;
    Move(20);   // two thirds of a second since the first point
    EXPECT_LT(m_trail->Points().size(), 10u);
    EXPECT_LE(m_trail->Points().back().position.x, 1.f + 1e-4f);   // nothing recorded after it stopped
    Move(30);
    EXPECT_TRUE(m_trail->Points().empty());
}

TEST_F(TrailTest, ReenablingStartsAFreshTrail) {
    Move(20);
    m_trail->SetEnabled(false);
    m_object->GetTransform().SetPosition({50, 0, 0});
    m_trail->SetEnabled(true);
    Move(1);
    ASSERT_EQ(m_trail->Points().size(), 1u);
    EXPECT_NEAR(m_trail->Points().front().position.x, 50.05f, 1e-4f);
}

}  // namespace
}  // namespace engine
