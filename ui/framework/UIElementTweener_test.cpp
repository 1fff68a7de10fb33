/*
 * Runs a badge with a three-step sequence through simulated frames and checks its pose afterwards.
 * The fixture supplies the tween system, the template and a canvas. The tests cover autoplay with
 * the time scale at 0, repeated calls of PlayAnimation and destruction in mid-play.
 */
#include "ui/framework/UIElementTweener.h"

#include "engine/tween/TweenSystem.h"
#include "ui/framework/UIFrameworkTestWorld.h"

namespace game {
namespace {

class UIElementTweenerTest : public UIFrameworkTestWorld {
protected:
    // A delay of 0.1 s, a pop to twice the size in 0.2 s and a move up by 50 units in 0.2 s, played twice as fast.
    UIElementTweener& Badge() {
        // Needed before the badge exists, since instantiating it already builds a sequence and
        // plays it.
        GetEngine().AddSystem(std::make_unique<engine::TweenSystem>());
        AddTemplate("t/badge", R"({"object": {"name": "Badge", "components": [
            {"type": "RectTransform", "m_sizeDelta": [80, 80]}, {"type": "Image"},
            {"type": "UIElementTweener", "m_animationSpeed": 2, "m_steps": [
                {"type": "Delay", "duration": 0.1}, {"type": "Scale", "duration": 0.2, "endValue1D": 2},
                {"type": "MoveAnchorPos", "duration": 0.2, "endValue2D": [0, 50]}]}]}})");
        engine::Canvas& canvas = MakeCanvas();
        return *engine::Instantiate(*Content().FindTemplate("t/badge"), &canvas.GetTransform()).GetComponent<UIElementTweener>();
    }
    static engine::Vector2 Anchored(UIElementTweener& tweener) {
        return engine::RectTransform::Of(tweener.GetGameObject())->AnchoredPosition();
    }
};

TEST_F(UIElementTweenerTest, PlaysOnEnableOnUnscaledTime) {
    GetTime().SetTimeScale(0.f);
    UIElementTweener& badge = Badge();
    EXPECT_TRUE(badge.IsPlaying());
    Frames(20);   // 0.25 s of the sequence's 0.25 s at double speed, plus a frame to start
    EXPECT_NEAR(badge.GetTransform().LocalScale().x, 2.f, 0.001f);
    EXPECT_NEAR(Anchored(badge).y, 50.f, 0.01f);
    EXPECT_FALSE(badge.IsPlaying()) << "done, and forgotten by the facility";
}

TEST_F(UIElementTweenerTest, PlayingWhilePlayingChangesNothingAndAReplayStartsOver) {
    UIElementTweener& badge = Badge();
    // At double speed and 60 frames a second the delay lasts 3 frames, the pop 6 and the move 6,
    // so after 10 frames the scale has left 1 and the sequence still runs.
    Frames(10);
    const engine::Vector3 midway = badge.GetTransform().LocalScale();
    ASSERT_GT(midway.x, 1.05f);
    badge.PlayAnimation();
    EXPECT_EQ(badge.GetTransform().LocalScale(), midway);
    // Brings the count to 30 frames, past the 15 the sequence needs, so the next call is a real
    // replay.
    Frames(20);
    badge.PlayAnimation();
    EXPECT_EQ(badge.GetTransform().LocalScale(), engine::Vector3(1.f)) << "the recorded scale";
    EXPECT_EQ(Anchored(badge), engine::Vector2(0.f, 0.f)) << "and position";
    EXPECT_TRUE(badge.IsPlaying());
    Frames(20);
    EXPECT_NEAR(Anchored(badge).y, 50.f, 0.01f);
}

TEST_F(UIElementTweenerTest, DestroyingTheElementEndsItsSequence) {
    UIElementTweener& badge = Badge();
    GetWorld().Destroy(badge.GetGameObject());
    // Two frames are too few for the 15-frame sequence to end by itself, so a count of 0 comes
    // from the destruction.
    Frames(2);
    EXPECT_EQ(engine::TweenSystem::Find()->ActiveCount(), 0u);
}

}  // namespace
}  // namespace game
