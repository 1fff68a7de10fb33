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

// One emitter serving bursts at other places: each burst starts where it was asked and throws within its own cone,
// the first ones keep flying, and a full list takes only what fits, without growing.
TEST_F(ParticleTest, EmittedBurstsShareOneBoundedList) {
    ParticleBurst& emitter = AddBurst([](ParticleBurst& b) {
        b.m_playOnEnable = false;
        b.m_count = 6;
        b.m_spreadAngle = 20.f;
        b.m_gravity = 0.f;
        b.m_maxParticles = 15;
    });
    ASSERT_FALSE(emitter.IsPlaying());
    const Vector3 at(5, 0, -3);
    emitter.Emit(at, {1, 0, 0});
    const void* storage = emitter.Particles().data();
    Frames(10);
    emitter.Emit({-2, 4, 0}, {0, -1, 0});
    emitter.Emit({0, 0, 9}, {0, 1, 0});   // 3 of its 6 fit
    const auto& particles = emitter.Particles();
    ASSERT_EQ(particles.size(), 15u);
    EXPECT_EQ(particles.data(), storage) << "the room was taken when the emitter was enabled";
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_GT(particles[i].position.x, at.x) << "the first burst flew along +X for 10 frames";
        EXPECT_NEAR(particles[i].age, 10.f / 60.f, 1e-4f);
        EXPECT_LE(Angle(Normalized(particles[i].velocity), Vector3(1, 0, 0)), 20.f + 1e-3f);
    }
    for (size_t i = 6; i < 12; ++i) {
        EXPECT_EQ(particles[i].position, Vector3(-2, 4, 0));
        EXPECT_LE(Angle(Normalized(particles[i].velocity), Vector3(0, -1, 0)), 20.f + 1e-3f);
    }
    for (size_t i = 12; i < 15; ++i) EXPECT_EQ(particles[i].position, Vector3(0, 0, 9));
    emitter.Emit(at, {0, 1, 0});
    EXPECT_EQ(particles.size(), 15u) << "a full list takes nothing more";
}

// Bursts draw from their own stream: the game's next draw is the same whether or not a burst was thrown.
TEST_F(ParticleTest, BurstsLeaveTheSharedRandomStreamAlone) {
    ParticleBurst& emitter = AddBurst([](ParticleBurst& b) { b.m_playOnEnable = false; });
    Random::Shared().Seed(11);
    const uint32_t undisturbed = Random::Shared().NextUInt();
    Random::Shared().Seed(11);
    emitter.Emit({0, 0, 0}, {0, 1, 0});
    emitter.Play();
    ASSERT_EQ(emitter.Particles().size(), 2u * static_cast<size_t>(emitter.m_count));
    EXPECT_EQ(Random::Shared().NextUInt(), undisturbed);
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
