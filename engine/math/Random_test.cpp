/*
 * Pins the random generator's exact output and checks that the values derived from it have the
 * right range and spread. Exact sequences come first, then seeding and state, then integer and
 * float ranges, then points in and on round shapes. The statistical tests use fixed seeds, so
 * their outcome repeats from run to run, and a failure means that the code changed and not that
 * the draw was unlucky.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(RandomGenerator, MatchesXoshiro128StarStarReference) {
    // Hand-stepped from the published algorithm, starting at state {1, 2, 3, 4}.
    Random random;
    random.SetState({1u, 2u, 3u, 4u});
    // From state word 2: 2 * 5 = 10, rotated left by 7 is 1280, times 9 is 11520. The step then
    // leaves that word at 0, so the second output is 0, and afterwards at 1029, which gives 5145 *
    // 128 * 9 = 5927040.
    EXPECT_EQ(random.NextUInt(), 11520u);
    EXPECT_EQ(random.NextUInt(), 0u);
    EXPECT_EQ(random.NextUInt(), 5927040u);
}

TEST(RandomGenerator, SeededSequenceNeverChanges) {
    // Levels and loot are generated from seeds; these values (from an independent splitmix32 + xoshiro128**
    // script) pin the sequence across versions and platforms.
    Random random(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 4; ++i) first.push_back(random.NextUInt());
    EXPECT_EQ(first, (std::vector<uint32_t> {2837322924u, 544945897u, 479756282u, 3500138142u}));
}

TEST(RandomGenerator, SameSeedSameSequenceAndReseedRestarts) {
    Random a(7), b(7), c(8);
    std::vector<uint32_t> fromA, fromC;
    for (int i = 0; i < 16; ++i) {
        fromA.push_back(a.NextUInt());
        fromC.push_back(c.NextUInt());
        // Both generators with seed 7 are compared in lockstep, draw by draw.
        EXPECT_EQ(fromA.back(), b.NextUInt());
    }
    // Whole sequences are compared, as two different seeds may well share a single value.
    EXPECT_NE(fromA, fromC);
    a.Seed(7);
    // Sixteen draws have already been made, so this shows that seeding replaces the whole state
    // and leaves nothing of the old one.
    EXPECT_EQ(a.NextUInt(), fromA[0]);
}

TEST(RandomGenerator, StateRestoresSequenceAndRejectsAllZero) {
    Random random(3);
    random.NextUInt();
    // This must be a copy. GetState returns a reference to the live state, which the next draw
    // changes.
    Random::State saved = random.GetState();
    uint32_t next = random.NextUInt();
    random.SetState(saved);
    EXPECT_EQ(random.NextUInt(), next);

    random.SetState({0u, 0u, 0u, 0u});
    EXPECT_EQ(random.GetState(), Random(0).GetState());
    // A single output of 0 is legitimate, as the reference sequence shows, so two draws are
    // combined. A generator stuck at all zeros would give 0 for both.
    EXPECT_NE(random.NextUInt() | random.NextUInt(), 0u);
}

TEST(RandomShared, IsOneInstanceSeededLikeAnyOther) {
    Random& shared = Random::Shared();
    EXPECT_EQ(&shared, &Random::Shared());
    // Seeding first makes the result independent of earlier users of the shared generator. The
    // test leaves it seeded and advanced by eight draws.
    shared.Seed(1234);
    Random local(1234);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shared.NextUInt(), local.NextUInt());
}

struct IntRangeCase {
    const char* name;
    int min, maxExclusive;
};
class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};
TEST_P(RandomIntRange, StaysInHalfOpenRange) {
    const IntRangeCase& c = GetParam();
    Random random(99);
    for (int i = 0; i < 2000; ++i) {
        int value = random.Range(c.min, c.maxExclusive);
        ASSERT_GE(value, c.min);
        ASSERT_LT(value, c.maxExclusive);
    }
}
// The whole int range has a span of 2^32 - 1, which overflows signed 32-bit arithmetic. With a
// span of 1.5 billion, 2^32 leaves a remainder of 1294967296, so about 30% of the raw draws are
// rejected and the retry loop really runs.
INSTANTIATE_TEST_SUITE_P(Random, RandomIntRange, ::testing::Values(
    IntRangeCase{"dice", 1, 7},
    IntRangeCase{"negative", -10, -5},
    IntRangeCase{"single_value", 3, 4},
    IntRangeCase{"whole_int_range", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    IntRangeCase{"non_power_of_two_span", 0, 1'500'000'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RandomIntRangeEdges, EmptyOrReversedRangeReturnsMin) {
    Random random(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    // Converted to unsigned, the span of -8 would become huge, so a reversed range has to be
    // caught before the span is used.
    EXPECT_EQ(random.Range(10, 2), 10);
}

// Sums the squared deviations from the 10000 hits expected per value, divided by 10000. A count of
// 10100, for example, adds 100 * 100 / 10000 = 1.
TEST(RandomIntRangeEdges, EveryValueEquallyLikely) {
    Random random(2024);
    std::array<int, 6> counts {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(random.Range(0, 6))];
    double chiSquare = 0.0;
    for (int count : counts) {
        double expected = draws / 6.0;
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 20.5);   // 5 degrees of freedom, p = 0.001
}

TEST(RandomFloat, ValueAndRangeStayInClosedInterval) {
    Random random(11);
    double sum = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
        float r = random.Range(-2.f, 3.f);
        ASSERT_GE(r, -2.f);
        ASSERT_LE(r, 3.f);
    }
    // The mean of 20000 uniform draws has a standard deviation of about 0.002, so the tolerance is
    // roughly five times that.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_EQ(random.Range(2.f, 2.f), 2.f);
}

// Uniform sampling puts a known share of points inside half the radius: 1/8 of a ball's volume, 1/4 of a
// disc's area; on a sphere, half the surface lies in the band |z| < 0.5.
TEST(RandomShapes, InsideUnitSphereIsUniformInVolume) {
    Random random(17);
    int inner = 0;
    Vector3 sum;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        Vector3 p = random.InsideUnitSphere();
        ASSERT_LE(SqrMagnitude(p), 1.f);
        // The comparison adds 0 or 1. It uses squared length, so half the radius appears as 0.25.
        inner += SqrMagnitude(p) < 0.25f;
        sum += p;
    }
    EXPECT_NEAR(static_cast<double>(inner) / draws, 0.125, 0.01);
    // The share of inner points can't reveal a preferred direction. The average position can,
    // since it is near zero when opposite sides are hit equally often.
    EXPECT_LT(Magnitude(sum / static_cast<float>(draws)), 0.02f);
}

TEST(RandomShapes, InsideUnitCircleIsUniformInArea) {
    Random random(19);
    int inner = 0;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        Vector2 p = random.InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.f);
        inner += glm::dot(p, p) < 0.25f;
    }
    EXPECT_NEAR(static_cast<double>(inner) / draws, 0.25, 0.01);
}

TEST(RandomShapes, OnUnitSphereIsUniformOnSurface) {
    Random random(23);
    int band = 0;
    Vector3 sum;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        Vector3 p = random.OnUnitSphere();
        ASSERT_NEAR(Magnitude(p), 1.f, 1e-5f);
        // On a unit sphere z is spread evenly over -1 to 1, so half of the points have |z| below
        // 0.5. Normalising points from the full cube, corners included, would crowd them towards
        // the corners.
        band += std::fabs(p.z) < 0.5f;
        sum += p;
    }
    EXPECT_NEAR(static_cast<double>(band) / draws, 0.5, 0.01);
    EXPECT_LT(Magnitude(sum / static_cast<float>(draws)), 0.02f);
}

}  // namespace
}  // namespace engine
