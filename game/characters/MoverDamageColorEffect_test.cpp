/*
 * Plays one flash with the default settings on a hero built from a template, and compares the
 * body's material colour with the reported blend after each frame.
 */
#include "game/characters/MoverDamageColorEffect.h"

#include "engine/content/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/CharacterTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class FlashTest : public CharacterTestWorld {};

// Four blends of 0.1 s: to red, back, to red, back; the renderer's own blue is where it starts and ends.
TEST_F(FlashTest, BlendsTwiceToTheHitColourAndBackToTheRenderersOwn) {
    AddContent("materials/hero", R"({"data": "Material", "values": {"color": "#0000ff"}})");
    AddTemplate("hero", R"({"object": {"name": "Hero", "components": [{"type": "MoverDamageColorEffect"}],
        "children": [{"name": "Body", "components": [
            {"type": "MeshRenderer", "m_mesh": "cube", "m_material": "materials/hero"}]}]}})");
    engine::GameObject& hero = engine::Instantiate(*Content().FindTemplate("hero"));
    auto* effect = hero.GetComponent<MoverDamageColorEffect>();
    auto* renderer = hero.GetComponentInChildren<engine::MeshRenderer>();
    Frames(1);

    effect->StartEffect();
    int frames = 0, peaks = 0;
    // The limit of 100 frames ends the loop if the flash never does.
    while (effect->IsFlashing() && frames < 100) {
        Frames(1);
        ++frames;
        // The blend is clamped, so it hits exactly 1 as remaining counts 4 and 2 finish; counts 3
        // and 1 start already below it.
        peaks += effect->CurrentBlend() == 1.f;
        const engine::Color c = renderer->GetMaterial()->color;
        // From blue to red, a blend of 0.25 gives red 0.25 and blue 0.75.
        EXPECT_NEAR(c.r, effect->CurrentBlend(), 1e-5f);
        EXPECT_NEAR(c.b, 1.f - effect->CurrentBlend(), 1e-5f);
    }
    EXPECT_EQ(peaks, 2);
    // Each blend ends on a whole frame and the next starts afresh, so the total can run past 0.4
    // s.
    EXPECT_NEAR(frames * kStep, 0.4f, 0.1f);
    // The last count ends at blend 0, which leaves the base colour exactly.
    EXPECT_EQ(renderer->GetMaterial()->color, engine::Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace game
