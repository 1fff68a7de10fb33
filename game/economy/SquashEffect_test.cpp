/*
 * Tests the squash curve by itself, the load errors for values out of range, and a whole play on a
 * small rock built from JSON. The curve cases call the static HeightFactor and need no world,
 * while the others build on SquashTest for its registered component types. The play test relies on
 * its order: it reads the pose right after Play, after some frames, after a second Play and once
 * the duration has run out.
 */
#include "game/economy/SquashEffect.h"

#include "game/economy/EconomyContent.h"

#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct HeightCase {
    const char* name;
    float squash, wobbles, u;
    float expected;
};

class SquashHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(SquashHeight, StartsAtItsDeepestAndEndsAtRest) {
    const HeightCase& c = GetParam();
    EXPECT_NEAR(SquashEffect::HeightFactor(c.squash, c.wobbles, c.u), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Squash, SquashHeight, ::testing::Values(
    HeightCase{"deepest_at_the_start", 0.2f, 1.5f, 0.f, 0.8f},
    HeightCase{"exactly_at_rest_at_the_end", 0.2f, 1.5f, 1.f, 1.f},
    HeightCase{"past_the_end_stays_at_rest", 0.2f, 1.5f, 1.7f, 1.f},
    // Half a swing in, a third of the way: the spring overshoots above rest, by less than it squashed.
    HeightCase{"overshoots_half_a_swing_in", 0.2f, 1.5f, 1.f / 3.f, 1.f + 0.2f * (4.f / 9.f)},
    HeightCase{"no_squash_never_moves", 0.f, 3.f, 0.4f, 1.f}),
    [](const auto& i) { return std::string(i.param.name); });

class SquashTest : public engine::TestWorld {
protected:
    // The JSON in these tests names component types from rendering and from the economy, so both
    // sets are registered before a test body loads anything.
    SquashTest() {
        engine::RegisterRenderContent(Content());
        RegisterEconomyContent(Content());
    }
};

struct BadSquash {
    const char* name;
    const char* fields;
    const char* error;
};

class SquashContent : public SquashTest, public ::testing::WithParamInterface<BadSquash> {};

TEST_P(SquashContent, ImpossibleValuesAreLoadErrors) {
    const BadSquash& c = GetParam();
    // A row's fields are pasted in as raw JSON after the type. Each row sets a single field and
    // the others keep their valid defaults, so just the one check can fail.
    const std::string error = ContentErrorOf("bad", std::string(R"({"object": {"name": "Rock", "components": [
        {"type": "SquashEffect", )") + c.fields + "}]}}");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Link passes only the message text, so this checks that loading adds the name of the content
    // at fault.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Squash, SquashContent, ::testing::Values(
    BadSquash{"flattened", R"("m_squash": 1)", "m_squash must lie in 0..0.9"},
    BadSquash{"stretched", R"("m_squash": -0.1)", "m_squash must lie in 0..0.9"},
    BadSquash{"no_duration", R"("m_duration": 0)", "m_duration must be above 0"},
    BadSquash{"negative_wobbles", R"("m_wobbles": -1)", "m_wobbles must not be negative"}),
    [](const auto& i) { return std::string(i.param.name); });

// Without a list it takes the outermost meshes under it: a mesh inside another is moved by its parent already, so
// squashing both would squash the inner one twice.
TEST_F(SquashTest, TakesTheOutermostMeshesAndPlaysAgainFromTheDeepest) {
    // With no wobbles the cosine stays 1, so the height climbs from 0.5 to 1 without overshooting
    // and the later comparisons hold at any moment of the play. Pivot has no mesh, so the search
    // goes through it and takes Cap.
    auto rock = AddTemplate("rock", R"({"object": {"name": "Rock", "position": [2, 0, 0], "components": [
        {"type": "SquashEffect", "m_squash": 0.5, "m_duration": 1, "m_wobbles": 0}],
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "m_mesh": "sphere"}],
                    "position": [0, 1, 0],
                    "children": [{"name": "Chip", "position": [0, 1, 0],
                                  "components": [{"type": "MeshRenderer", "m_mesh": "cube"}]}]},
                   {"name": "Pivot", "children": [{"name": "Cap", "position": [1, 2, 0],
                        "components": [{"type": "MeshRenderer", "m_mesh": "cube"}]}]}]}})");
    engine::GameObject& object = engine::Instantiate(*rock);
    SquashEffect& squash = *object.GetComponent<SquashEffect>();
    engine::Transform& body = *object.GetTransform().Find("Body");
    engine::Transform& chip = *object.GetTransform().Find("Body/Chip");
    engine::Transform& cap = *object.GetTransform().Find("Pivot/Cap");
    squash.Play();
    // Height 0.5, width 1 / sqrt(0.5), both about the rock's own position (2, 0, 0).
    const float w = 1.f / std::sqrt(0.5f);
    EXPECT_NEAR(body.Position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(body.LocalScale().y, 0.5f, 1e-4f);
    EXPECT_EQ(chip.LocalScale(), engine::Vector3(1.f)) << "moved by its parent only";
    // Cap rests at (3, 2, 0), an offset of (1, 2, 0) from the rock. Scaled by (w, 0.5, w) that
    // becomes (w, 1, 0), hence x = 2 + w and y = 1.
    EXPECT_NEAR(cap.Position().x, 2.f + w, 1e-4f);
    EXPECT_NEAR(cap.Position().y, 1.f, 1e-4f);
    Frames(30);
    EXPECT_GT(body.LocalScale().y, 0.5f);
    squash.Play();
    EXPECT_NEAR(body.LocalScale().y, 0.5f, 1e-4f) << "a new hit starts from the deepest again";
    Frames(61);
    EXPECT_FALSE(squash.IsPlaying());
    // Exact equality is fair here, because the end of a play writes back the stored values instead
    // of computing them. It also shows that the second Play did not record the squashed pose.
    EXPECT_EQ(body.LocalPosition(), engine::Vector3(0, 1, 0));
    EXPECT_EQ(body.LocalScale(), engine::Vector3(1.f));
    EXPECT_EQ(cap.LocalPosition(), engine::Vector3(1, 2, 0));
}

}  // namespace
}  // namespace game
