/*
 * Steps a two-part floating text through simulated frames at 60 a second and compares its
 * position, alpha and visibility with hand-computed values. The fixture builds the text from a
 * template that a test can extend by a further step. The tests cover the delay, curves, and the
 * three ends a text can have: destroyed, left in place or returned to a pool.
 */
#include "ui/framework/UIFadingText.h"

#include "core/ObjectPool.h"
#include "engine/render/TextRenderer.h"
#include "ui/framework/UIFrameworkTestWorld.h"

namespace game {
namespace {

class UIFadingTextTest : public UIFrameworkTestWorld {
protected:
    // Rises 1 m in 0.5 s fully visible, then drifts 1 m sideways in 0.5 s fading out.
    UIFadingText& Text(const std::string& extraStep = "") {
        // extraStep is spliced in directly behind the second step, so it must begin with a comma.
        AddTemplate("t/text", R"({"object": {"name": "Plus", "position": [0, 2, 0], "components": [
            {"type": "TextRenderer", "m_text": "", "m_color": "#ffffff"},
            {"type": "UIFadingText", "m_steps": [{"duration": 0.5, "endPosition": [0, 1, 0]},
                {"duration": 0.5, "endPosition": [1, 1, 0], "endAlpha": 0})" + extraStep + "]}]}}");
        return *engine::Instantiate(*Content().FindTemplate("t/text")).GetComponent<UIFadingText>();
    }
    static engine::TextRenderer& Label(UIFadingText& text) { return *text.GetComponent<engine::TextRenderer>(); }
};

TEST_F(UIFadingTextTest, WalksItsStepsFromTheReachedPoseAndAutoDestroys) {
    UIFadingText& text = Text();
    // Held as a Ref, because the object is gone by the last check and the Ref then tests as false.
    engine::Ref<engine::GameObject> object = &text.GetGameObject();
    text.Create("+5", 0.f, true, {});
    EXPECT_EQ(Label(text).m_text, "+5");
    // These are 15 of the first step's 30 frames: half of the 1 m rise from y = 2 gives 2.5, and
    // the alpha stays 1 because endAlpha defaults to 1.
    Frames(15);
    EXPECT_NEAR(text.GetTransform().Position().y, 2.5f, 0.01f);
    EXPECT_EQ(Label(text).m_color.a, 1.f);
    Frames(15);
    Frames(15);   // half way through the second step
    EXPECT_NEAR(text.GetTransform().Position().x, 0.5f, 0.02f);
    EXPECT_NEAR(text.GetTransform().Position().y, 3.f, 0.01f);
    EXPECT_NEAR(Label(text).m_color.a, 0.5f, 0.04f);
    EXPECT_FALSE(text.Done());
    // Makes 62 frames in total, just past the 60 that both steps take.
    Frames(17);
    EXPECT_FALSE(object) << "destroyed after the last step without a pool handle";
}

TEST_F(UIFadingTextTest, IsHiddenDuringTheDelayAndStartsItsFirstStepAfterIt) {
    UIFadingText& text = Text();
    text.Create("+1", 0.2f, false, {});
    int shown = 0;
    for (int frame = 1; frame <= 20 && !shown; ++frame) {
        Frames(1);
        if (Label(text).Enabled()) shown = frame;
        if (!shown) { EXPECT_EQ(text.GetTransform().Position().y, 2.f); }
    }
    // The upper bound of 13 leaves room for rounding when 12 frame times are subtracted from 0.2
    // s.
    EXPECT_GE(shown, 12) << "0.2 s are 12 frames";
    EXPECT_LE(shown, 13);
    Frames(15);
    EXPECT_NEAR(text.GetTransform().Position().y, 2.5f, 0.035f) << "the first step took its 0.5 s after the delay";
    Frames(50);
    EXPECT_TRUE(text.Done());
    EXPECT_FALSE(text.GetGameObject().IsDestroyRequested()) << "without auto-destroy it stays";
}

TEST_F(UIFadingTextTest, CurvesShapeTheWayAndTheAlpha) {
    // Constant curves give the same pose at whatever progress the step has, so the checks do not
    // hinge on the exact frame. Without the clamp, y would come out as 3 + (5 - 3) * 2 = 7.
    UIFadingText& text = Text(R"(, {"duration": 0.5, "endPosition": [3, 3, 0], "useCurves": true,
        "m_alphaCurve": [[0, 0.6], [1, 0.6]], "interpolationCurveX": [[0, 0], [1, 0]],
        "interpolationCurveY": [[0, 2], [1, 2]], "interpolationCurveZ": [[0, 0], [1, 0]]})");
    text.Create("x", 0.f, false, {});
    Frames(70);
    // A quarter into the third step, from (1, 3, 0) towards (3, 5, 0): x held by its curve, y already there
    // (its curve is clamped to 1), alpha from the alpha curve.
    EXPECT_FALSE(text.Done());
    EXPECT_NEAR(text.GetTransform().Position().x, 1.f, 0.001f);
    EXPECT_NEAR(text.GetTransform().Position().y, 5.f, 0.001f);
    EXPECT_NEAR(Label(text).m_color.a, 0.6f, 0.001f);
}

TEST_F(UIFadingTextTest, GoesBackToItsPoolWhenTheHandleIsValid) {
    // Called for the template it registers, which the pool below names as its prefab; the returned
    // instance is not used.
    Text();
    AddTemplate("t/pool", R"({"object": {"name": "Pool", "components": [
        {"type": "ObjectPool", "m_prefab": "t/text", "m_capacity": 1}]}})");
    ObjectPool& pool = *engine::Instantiate(*Content().FindTemplate("t/pool")).GetComponent<ObjectPool>();
    pool.Init();
    ObjectHandle handle = pool.AcquireObject({0.f, 2.f, 0.f});
    ASSERT_TRUE(handle.IsValid());
    engine::GameObject* object = handle.obj.Get();
    // The text gets the handle it was acquired with, so its auto-destroy frees that handle.
    object->GetComponent<UIFadingText>()->Create("+2", 0.f, true, handle);
    Frames(70);
    EXPECT_FALSE(object->ActiveSelf()) << "returned, not destroyed";
    EXPECT_FALSE(object->IsDestroyRequested());
}

}  // namespace
}  // namespace game
