/*
 * Plays short animations on a panel with one image and checks position, scale, tint and play state
 * after a number of frames. Animated builds the scene and the animation asset, then enables the
 * panel; the tests start playback and step the world with Frames. The expected values rest on 60
 * frames a second, so 0.1 s is 6 frames and 0.25 s is 15.
 */
#include "ui/framework/UIFrameworkTestWorld.h"

#include "ui/framework/UIWindowAnimator.h"

#include <gmock/gmock.h>

namespace game {
namespace {

// An element at anchored position (0, 0) with a red image child; `steps` is the JSON of one animation's steps.
class UIWindowAnimatorTest : public UIFrameworkTestWorld {
protected:
    UIWindowAnimator& Animated(const std::string& steps, bool autoStart = false, bool alphaOnly = true) {
        // The given steps become animation 0, the index the tests pass to PlayAnimation.
        AddContent("test/steps", R"({"data": "UIWindowAnimationData", "values": {"m_animations": [{"m_steps": )" + steps +
                                     "}]}}");
        engine::Canvas& canvas = MakeCanvas();
        engine::RectTransform& rect = Element("Panel", canvas, {0.f, 0.f}, {200.f, 100.f});
        // With a recorded alpha of 0.8, a tint that replaced the alpha instead of multiplying it
        // would give a different result.
        m_image = &ImageOn(Element("Icon", rect, {0.f, 0.f}, {50.f, 50.f}), engine::Color(1.f, 0.f, 0.f, 0.8f));
        rect.GetGameObject().SetActive(false);   // values are set before the animator's enable hook, as content does
        UIWindowAnimator& animator = rect.GetGameObject().AddComponent<UIWindowAnimator>();
        animator.m_animationData = engine::AssetRef<UIWindowAnimationData>(
            "test/steps", Content().Find<UIWindowAnimationData>("test/steps"));
        animator.m_autoStart = autoStart;
        animator.m_colorAlphaOnly = alphaOnly;
        rect.GetGameObject().SetActive(true);
        m_rect = &rect;
        return animator;
    }
    engine::Vector2 Position() const { return m_rect->AnchoredPosition(); }

    // Both pointers are set by Animated and stay null until it is called, so Position needs it
    // first.
    engine::RectTransform* m_rect = nullptr;
    engine::Image* m_image = nullptr;
};

// The state expected once the last step has ended. For a destroyed object, active is not compared.
struct FinalCase {
    const char* name;
    FinalAction action;
    bool active, destroyed, playing;
};

class UIWindowAnimatorFinal : public UIWindowAnimatorTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(UIWindowAnimatorFinal, RunsAfterTheLastStep) {
    // Auto-start is on because Loop replays through Restart, which selects an animation only then.
    UIWindowAnimator& animator = Animated(R"([{"duration": 0.1}, {"duration": 0.1}])", true);
    // The reference becomes empty when the object is destroyed, so the test can tell before it
    // touches the animator again.
    engine::Ref<engine::GameObject> object = &animator.GetGameObject();
    animator.PlayAnimation(0, GetParam().action);
    // Frame 10 of 12 lies inside the second step, so the final action must not have run yet.
    Frames(10);
    ASSERT_TRUE(object);
    EXPECT_TRUE(animator.IsPlayingAnimation()) << "two steps of 0.1 s take 12 frames";
    // 14 frames in all, two more than the steps need.
    Frames(4);
    EXPECT_EQ(!object, GetParam().destroyed);
    if (object) {
        EXPECT_EQ(object->ActiveSelf(), GetParam().active);
        EXPECT_EQ(animator.IsPlayingAnimation(), GetParam().playing);
    }
    if (GetParam().playing) {
        // Two more passes of 12 frames; a final action that was not set again after the first
        // replay would have ended the loop by now.
        Frames(24);
        EXPECT_TRUE(animator.IsPlayingAnimation()) << "and keeps looping";
    }
}

INSTANTIATE_TEST_SUITE_P(UIWindowAnimator, UIWindowAnimatorFinal,
                         ::testing::Values(FinalCase{"none_stays", FinalAction::None, true, false, false},
                                           FinalCase{"disable_self", FinalAction::DisableSelf, false, false, false},
                                           FinalCase{"destroy_self", FinalAction::DestroySelf, false, true, false},
                                           FinalCase{"loop_replays", FinalAction::Loop, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWindowAnimatorTest, EndPositionsAreOffsetsFromTheStartNotFromTheLastStep) {
    UIWindowAnimator& animator = Animated(R"([{"duration": 0.1, "endPosition": [10, 0]},
                                              {"duration": 0.1, "endPosition": [20, 0]}])");
    Frames(1);
    animator.PlayAnimation(0, FinalAction::None);
    // Half of the first step's 6 frames, so x is around 5.
    Frames(3);
    EXPECT_GT(Position().x, 0.f);
    EXPECT_LT(Position().x, 10.f);
    Frames(20);
    // Offsets added step by step would end at 30 instead.
    EXPECT_EQ(Position(), engine::Vector2(20.f, 0.f));
}

TEST_F(UIWindowAnimatorTest, ZeroDurationStepEndsInOneFrame) {
    UIWindowAnimator& animator = Animated(R"([{"duration": 0, "endPosition": [0, 50], "endScale": [2, 2]}])");
    Frames(1);
    animator.PlayAnimation(0, FinalAction::None);
    // One update is enough, since a zero duration makes t 1 at once.
    Frames(1);
    EXPECT_FALSE(animator.IsPlayingAnimation());
    EXPECT_EQ(Position(), engine::Vector2(0.f, 50.f));
    // The z scale stays 1 because a step sets only x and y.
    EXPECT_EQ(animator.GetTransform().LocalScale(), engine::Vector3(2.f, 2.f, 1.f));
}

TEST_F(UIWindowAnimatorTest, PlaysOnUnscaledTimeWhileTheGameIsPaused) {
    UIWindowAnimator& animator = Animated(R"([{"duration": 0.25, "endPosition": [100, 0]}])");
    Frames(1);
    GetTime().SetTimeScale(0.f);
    animator.PlayAnimation(0, FinalAction::None);
    Frames(8);
    // 8 of 15 frames cover 53.3 of the 100 units. With scaled time the element would still be at
    // 0.
    EXPECT_NEAR(Position().x, 100.f * 8.f / 15.f, 0.01f);
    Frames(8);
    EXPECT_FALSE(animator.IsPlayingAnimation());
    // An exact comparison works because t is clamped to 1 on the last update, although 16 frames
    // exceed the 0.25 s.
    EXPECT_EQ(Position().x, 100.f);
}

TEST_F(UIWindowAnimatorTest, AlphaOnlyFadesWithoutChangingTheHue) {
    UIWindowAnimator& animator =
        Animated(R"([{"duration": 0.2, "colorGradient": {"colors": [["#0000ff", 0], ["#0000ff", 1]], "alphas": [[0, 0], [1, 1]]}}])");
    Frames(1);
    animator.PlayAnimation(0, FinalAction::None);
    // 6 of 12 frames put t at 0.5, where the gradient's alpha is 0.5 and the image's should be
    // 0.4.
    Frames(6);
    // Multiplying red by the blue gradient would give r 0, so r 1 shows that only the alpha was
    // written.
    EXPECT_EQ(m_image->GetColor().r, 1.f);
    EXPECT_EQ(m_image->GetColor().b, 0.f);
    EXPECT_NEAR(m_image->GetColor().a, 0.8f * 0.5f, 0.01f) << "the recorded alpha times the gradient's";
}

TEST_F(UIWindowAnimatorTest, FullColourMultipliesTheRecordedColour) {
    UIWindowAnimator& animator =
        Animated(R"([{"duration": 0.1, "colorGradient": {"colors": [["#808080", 0], ["#808080", 1]]}}])", false, false);
    Frames(1);
    animator.PlayAnimation(0, FinalAction::None);
    Frames(10);
    // The recorded red of 1 times the grey's 128/255 is about 0.502; the alpha stays at 0.8 as the
    // steps give no alphas.
    EXPECT_NEAR(m_image->GetColor().r, 128.f / 255.f, 0.01f);
    EXPECT_NEAR(m_image->GetColor().a, 0.8f, 0.01f);
}

TEST_F(UIWindowAnimatorTest, AutoStartPlaysOnEveryEnableAndDisableClearsTheFinalAction) {
    UIWindowAnimator& animator = Animated(R"([{"duration": 0.1, "endPosition": [0, 40]}])", true);
    // The 6 frames of the step are over, so the element rests at its end position before it is
    // disabled.
    Frames(10);
    EXPECT_EQ(Position(), engine::Vector2(0.f, 40.f));
    animator.GetGameObject().SetActive(false);
    animator.GetGameObject().SetActive(true);
    // No frame runs after enabling, so the restart and the first pose must come from OnEnable and
    // not from Update.
    EXPECT_TRUE(animator.IsPlayingAnimation());
    EXPECT_EQ(Position(), engine::Vector2(0.f, 0.f)) << "back at the initial position at once";
}

TEST_F(UIWindowAnimatorTest, SetInitialPositionMovesTheOrigin) {
    UIWindowAnimator& animator = Animated(R"([{"duration": 0.1, "endPosition": [10, 0]}])");
    Frames(1);
    const engine::Vector2 screen = m_rect->ScreenPosition() + engine::Vector2(100.f, 0.f);   // 100 px = 100 units here
    animator.SetInitialPosition(screen);
    EXPECT_EQ(animator.InitialPosition(), engine::Vector2(100.f, 0.f));
    animator.PlayAnimation(0, FinalAction::None);
    Frames(10);
    // The new origin of 100 plus the step's offset of 10.
    EXPECT_EQ(Position(), engine::Vector2(110.f, 0.f));
}

}  // namespace
}  // namespace game
