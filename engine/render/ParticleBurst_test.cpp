#include "engine/render/ParticleBurst.h"

#include "engine/math/Random.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

class ParticleTest : public TestWorld {
protected:
    // The burst plays when its object is activated, with the values set here.
    ParticleBurst& AddBurst(const std::function<void(ParticleBurst&)>& configure, Quaternion rotation = {}) {
        GameObject& object = Create("Burst");
        object.GetTransform().SetPositionAndRotation({0, 1, 0}, rotation);
        object.SetActive(false);
        ParticleBurst& burst = object.AddComponent<ParticleBurst>();
        configure(burst);
        object.SetActive(true);
        return burst;
    }
};

TEST_F(ParticleTest, StraightUpBurstRisesAndFallsUnderGravity) {
    ParticleBurst& burst = AddBurst([](ParticleBurst& b) {
        b.m_count = 8;
        b.m_spreadAngle = 0.f;
        b.m_speedMin = b.m_speedMax = 5.f;
        b.m_lifetime = 2.f;
    });
    ASSERT_EQ(burst.Particles().size(), 8u);
    Frames(30);   // half a second: 5 * 0.5 - 9.81 / 2 * 0.25, give or take the integration step
    for (const auto& p : burst.Particles()) {
        EXPECT_NEAR(p.position.x, 0.f, 1e-4f);
        EXPECT_NEAR(p.position.y, 1.f + 2.5f - 1.226f, 0.05f);
        EXPECT_NEAR(p.velocity.y, 5.f - 4.905f, 1e-3f);
        EXPECT_NEAR(burst.LifeFraction(p), 0.25f, 1e-3f);
    }
}

TEST_F(ParticleTest, SpreadConeFollowsTheObjectsUp) {
    // Tipped 90 degrees about Z, the object's up points along -X.
    ParticleBurst& burst = AddBurst([](ParticleBurst& b) {
        b.m_count = 200;
        b.m_spreadAngle = 30.f;
        b.m_gravity = 0.f;
    }, Euler(0, 0, 90));
    const Vector3 up = burst.GetTransform().Up();
    for (const auto& p : burst.Particles()) {
        const Vector3 direction = Normalized(p.velocity);
        EXPECT_LE(Angle(direction, up), 30.f + 1e-3f);
        EXPECT_GE(Magnitude(p.velocity), burst.m_speedMin - 1e-4f);
        EXPECT_LE(Magnitude(p.velocity), burst.m_speedMax + 1e-4f);
    }
}

TEST_F(ParticleTest, DiesOutAfterItsLifetimeAndCanDestroyItsObject) {
    ParticleBurst& keep = AddBurst([](ParticleBurst& b) { b.m_lifetime = 0.5f; });
    ParticleBurst& once = AddBurst([](ParticleBurst& b) {
        b.m_lifetime = 0.5f;
        b.m_destroyWhenDone = true;
    });
    Ref<GameObject> onceObject(&once.GetGameObject());
    Frames(29);
    EXPECT_TRUE(keep.IsPlaying());
    Frames(2);
    EXPECT_FALSE(keep.IsPlaying());
    EXPECT_FALSE(onceObject);
    keep.Play();
    EXPECT_EQ(keep.Particles().size(), static_cast<size_t>(keep.m_count));
}

TEST_F(ParticleTest, SameSeedThrowsTheSameBurst) {
    const auto positions = [&] {
        Random::Shared().Seed(7);
        ParticleBurst& burst = AddBurst([](ParticleBurst&) {});
        std::vector<Vector3> velocities;
        for (const auto& p : burst.Particles()) velocities.push_back(p.velocity);
        return velocities;
    };
    EXPECT_EQ(positions(), positions());
}

}  // namespace
}  // namespace engine
