/*
 * Runs the component in a physics world with one wall between hero and camera, and reads opacity
 * from whatever material each renderer currently uses. The tests step frames, move the wall or
 * change a setting, then compare the opacity and the two lists, Occluders and FadingBack. Settings
 * are changed before the first Frames call, because Start reads the layers only once. The expected
 * numbers rest on a 0.02 s frame and the default speed of 10.
 */
#include "engine/effects/PlayerFadeObjects.h"

#include "engine/physics/PhysicsTestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A hero at the origin, the camera up and behind it, and a wall (a box with two renderers below it) in between.
class PlayerFadeObjectsTest : public PhysicsTestWorld {
protected:
    // The wall's centre is the midpoint of the line from the hero at the origin to the camera at
    // (0, 10, -10), so the cast has to cross it. Both renderers share one material, which lets the
    // tests see whether a fade leaks into it.
    PlayerFadeObjectsTest() {
        Place("Camera", {0, 10, -10}).AddComponent<Camera>();
        m_wall = &StaticBox("Wall", {0, 5, -5}, {4, 4, 1}).GetGameObject();
        m_shared = std::make_shared<Material>();
        for (const char* name : {"Front", "Back"}) {
            MeshRenderer& renderer = Place(name, {0, 5, -5}, &m_wall->GetTransform()).AddComponent<MeshRenderer>();
            renderer.SetMaterial(m_shared);
            m_renderers.push_back(&renderer);
        }
        m_fade = &Place("Hero", {0, 0, 0}).AddComponent<PlayerFadeObjects>();
        m_fade->m_layers = {"Default"};
        m_fade->m_capsuleCastRadius = 0.5f;
    }
    float Alpha(int i) const { return m_renderers[i]->GetMaterial()->color.a; }
    void MoveWallAway() { m_wall->GetTransform().SetPosition({40, 5, -5}); }

    GameObject* m_wall = nullptr;
    std::shared_ptr<Material> m_shared;
    std::vector<MeshRenderer*> m_renderers;
    PlayerFadeObjects* m_fade = nullptr;
};

// Each frame closes speed x frame time (10 x 0.02 = 20 %) of the gap, toward 0.2 while in the way and back to 1
// once out of it; then the wall is forgotten and drawn with its shared, opaque material again.
TEST_F(PlayerFadeObjectsTest, AWallInTheWayFadesOutThenBackAndIsForgotten) {
    Frames(2);
    ASSERT_EQ(m_fade->Occluders().size(), 1u);
    // Two frames leave 0.8 x 0.8 = 0.64 of the gap, so the opacity is 1 - 0.8 x 0.36 = 0.712.
    EXPECT_NEAR(Alpha(0), 1.f + (0.2f - 1.f) * (1.f - 0.8f * 0.8f), 1e-4f);
    EXPECT_EQ(m_renderers[0]->GetMaterial()->blend, BlendMode::Alpha);
    EXPECT_FLOAT_EQ(m_shared->color.a, 1.f) << "the shared material is untouched";
    Frames(60);
    EXPECT_NEAR(Alpha(0), 0.2f, 0.01f);
    EXPECT_NEAR(Alpha(1), 0.2f, 0.01f) << "every renderer below the hit collider";

    MoveWallAway();
    Frames(2);
    EXPECT_TRUE(m_fade->Occluders().empty());
    ASSERT_EQ(m_fade->FadingBack().size(), 1u);
    // The first step back alone gives 0.2 + 0.2 x 0.8 = 0.36.
    EXPECT_GT(Alpha(0), 0.25f);
    // Ample: the gap of 0.8 falls under the 0.01 epsilon after about 20 steps.
    Frames(60);
    EXPECT_TRUE(m_fade->FadingBack().empty()) << "forgotten once opaque";
    EXPECT_EQ(m_renderers[0]->GetMaterial(), m_shared.get());
    EXPECT_EQ(m_renderers[1]->GetMaterial(), m_shared.get());
}

TEST_F(PlayerFadeObjectsTest, AWallBackInTheWayWhileFadingBackFadesOutAgain) {
    Frames(30);
    MoveWallAway();
    Frames(3);
    // Taken partly back toward opaque, so a lower value later shows the fade turned round.
    const float partWay = Alpha(0);
    m_wall->GetTransform().SetPosition({0, 5, -5});
    Frames(3);
    EXPECT_EQ(m_fade->Occluders().size(), 1u);
    EXPECT_TRUE(m_fade->FadingBack().empty());
    EXPECT_LT(Alpha(0), partWay);
}

TEST_F(PlayerFadeObjectsTest, NothingMovesWhileTheGameIsPaused) {
    Frames(5);
    const float before = Alpha(0);
    // A zero time scale makes the frame time, and with it the fade step, zero; the frames
    // themselves still run.
    GetEngine().GetTime().SetTimeScale(0.f);
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha(0), before);
}

TEST_F(PlayerFadeObjectsTest, WithoutChildrenOnlyTheFirstRendererFades) {
    m_fade->m_findChildren = false;
    Frames(30);
    EXPECT_LT(Alpha(0), 0.5f);
    // The second renderer still shows the shared material, so this also proves the first one faded
    // on a copy.
    EXPECT_FLOAT_EQ(Alpha(1), 1.f);
}

TEST_F(PlayerFadeObjectsTest, LayersOutsideTheMaskNeverFade) {
    // The wall stays on its own layer; only the mask changes, so the cast passes it by.
    m_fade->m_layers = {"Ignore Raycast"};
    Frames(30);
    EXPECT_TRUE(m_fade->Occluders().empty());
    EXPECT_FLOAT_EQ(Alpha(0), 1.f);
}

}  // namespace
}  // namespace engine
