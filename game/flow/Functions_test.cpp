/*
 * Checks the helpers through tables of cases, one parameterised suite each for stat labels,
 * character tags and forces. Expected forces can be exact there because the scatter angle is 0; a
 * separate seeded test covers real scatter by checking bounds instead of values.
 */
#include "game/flow/Functions.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct StatTextCase {
    StatType type;
    float value;
    const char* text;
};

class StatTexts : public ::testing::TestWithParam<StatTextCase> {};

TEST_P(StatTexts, DropTheFraction) {
    EXPECT_EQ(Functions::FormatStat(GetParam().type, GetParam().value), GetParam().text);
}

// None and Count take the default branch and must give an empty string. 40.7 and 3.9 would print
// as 41 and 4 if the number were rounded.
INSTANTIATE_TEST_SUITE_P(Flow, StatTexts, ::testing::Values(
    StatTextCase{StatType::MovementSpeed, 0.155f, "SPEED +15"},
    StatTextCase{StatType::MovementSpeed, 0.f, "SPEED +0"},
    StatTextCase{StatType::LootValue, 2.f, "LOOT +2"},
    StatTextCase{StatType::MaxHealth, 40.7f, "HEALTH +40"},
    StatTextCase{StatType::Strength, 3.9f, "STRENGTH +3"},
    StatTextCase{StatType::LootCapacity, 25.f, "CAPACITY +25"},
    StatTextCase{StatType::None, 5.f, ""},
    StatTextCase{StatType::Count, 5.f, ""}));

struct TagCase {
    const char* tag;
    CharacterType type;
};

class CharacterTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(CharacterTags, NameTheCharacterTypeExactly) {
    EXPECT_EQ(Functions::GetCharacterTypeByTag(engine::Tag::Of(GetParam().tag)), GetParam().type);
}

// Lower-case "player" must give None, which pins the comparison as case-sensitive.
INSTANTIATE_TEST_SUITE_P(Flow, CharacterTags, ::testing::Values(
    TagCase{"Player", CharacterType::Player}, TagCase{"Minion", CharacterType::Minion},
    TagCase{"Enemy", CharacterType::Enemy}, TagCase{"Pet", CharacterType::Pet},
    TagCase{"player", CharacterType::None}, TagCase{"Untagged", CharacterType::None},
    TagCase{"Resource", CharacterType::None}));

struct ForceCase {
    const char* name;
    engine::Vector3 direction;
    float angle;
    float scale;
    engine::Vector3 expected;
};

class RandomForces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(RandomForces, WithoutScatterAreTheScaledDirectionNeverPointingDown) {
    const engine::Vector3 force = Functions::GetRandomForce(GetParam().scale, GetParam().direction, GetParam().angle);
    EXPECT_NEAR(force.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(force.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(force.z, GetParam().expected.z, 1e-5f);
}

// {3, 0, 4} has length 5, so it normalises to {0.6, 0, 0.8} and scales by 10 to {6, 0, 8}. The
// tiny vector's squared length is 0.00005, under the 0.0001 limit, so it is only doubled.
INSTANTIATE_TEST_SUITE_P(Flow, RandomForces, ::testing::Values(
    ForceCase{"up", {0, 1, 0}, 0.f, 5.f, {0, 5, 0}},
    ForceCase{"down_is_flattened", {0, -1, 0}, 0.f, 5.f, {0, 0, 0}},
    ForceCase{"normalised", {3, 0, 4}, 0.f, 10.f, {6, 0, 8}},
    ForceCase{"tiny_is_not_normalised", {0.005f, 0.005f, 0}, 0.f, 2.f, {0.01f, 0.01f, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

// Scatter puts y between -1.0 and 0.6, so both clamped and unclamped throws can occur. z stays at
// 0.2 or more, so the vector is long enough to be normalised and the scale of 4 bounds its length.
TEST(RandomForces, WithScatterStayWithinTheScaleAndAboveGround) {
    engine::Random::Shared().Seed(3);
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 force = Functions::GetRandomForce(4.f, {0, -0.2f, 1}, 0.8f);
        EXPECT_GE(force.y, 0.f);
        EXPECT_LE(glm::length(force), 4.f + 1e-4f);
    }
}

}  // namespace
}  // namespace game
