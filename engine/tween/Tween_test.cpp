/*
 * Checks tweens through their public handles, by stepping whole frames and reading back
 * transforms, UI values, callback counts and a journal of callback order. The tests cover clocks,
 * start values, sequences, kills, dead targets and loops, then a world without a tween system and
 * UI elements under a stopped game clock. Expected values follow from frame counts, so the first
 * frame, which only shows the start, has to be counted apart.
 */
#include "engine/testing/TestWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Frames are 1/60 s; a tween made before a frame shows its start in that frame and advances from the next, so
// "1 + n frames" is n/60 seconds of tween time.
class TweenTest : public TestWorld {
protected:
    TweenTest() { m_tweens = &GetEngine().AddSystem(std::make_unique<TweenSystem>()); }
    Transform& Object(const std::string& name = "Box") { return Create(name).GetTransform(); }
    // Lookup of a name before :: ignores functions, so Tweens::Scale still reaches the engine's
    // functions in the tests, while Tweens() gives the system.
    TweenSystem& Tweens() { return *m_tweens; }
    std::vector<std::string> m_journal;

private:
    TweenSystem* m_tweens = nullptr;
};

struct TimingCase {
    const char* name;
    TweenTime time;
    float timeScale;
    int frames;       // after the first
    float x;          // of a linear move from 0 to 60 over one second
    bool completed;
};

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, FollowsItsClock) {
    const TimingCase& c = GetParam();
    Transform& box = Object();
    int completions = 0;
    Tween tween = Tweens::LocalMove(box, {60.f, 0.f, 0.f}, 1.f)
                      .SetEase(Ease::Linear)
                      .SetUpdate(c.time)
                      .OnComplete([&] { ++completions; });
    // Set after the tween is made: the scale acts through each frame's delta, not through anything
    // stored in the tween.
    GetTime().SetTimeScale(c.timeScale);
    Frames(1 + c.frames);
    EXPECT_NEAR(box.LocalPosition().x, c.x, 1e-3f);
    EXPECT_EQ(completions, c.completed ? 1 : 0);
    // Completion and removal happen in the same Advance, so the handle is already inactive when
    // the frame ends.
    EXPECT_EQ(tween.IsActive(), !c.completed);
}

// At scale 2, 30 frames give 30/60 * 2 = 1 second on the scaled clock, the full move to 60, but
// only half a second and x = 30 on the unscaled one.
INSTANTIATE_TEST_SUITE_P(Tween, TweenTiming, ::testing::Values(
    TimingCase{"scaled_halfway", TweenTime::Scaled, 1.f, 30, 30.f, false},
    TimingCase{"scaled_stands_still_while_paused", TweenTime::Scaled, 0.f, 120, 0.f, false},
    TimingCase{"unscaled_runs_while_paused", TweenTime::Unscaled, 0.f, 30, 30.f, false},
    TimingCase{"unscaled_completes_while_paused", TweenTime::Unscaled, 0.f, 60, 60.f, true},
    TimingCase{"scaled_double_speed_completes_early", TweenTime::Scaled, 2.f, 30, 60.f, true},
    TimingCase{"unscaled_ignores_the_time_scale", TweenTime::Unscaled, 2.f, 30, 30.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, FromShowsTheGivenValueInTheFrameItIsMade) {
    Transform& box = Object();
    box.SetLocalScale(Vector3(2.f));
    // From swaps the ends: the given 0 becomes the start and the current 2 the end, so the first
    // frame, with delta 0, already writes 0. The 30 frames after it are the whole half second.
    Tweens::Scale(box, 0.f, 0.5f).From();
    Frames(1);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 0.f);
    Frames(30);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 2.f);
}

TEST_F(TweenTest, DelayRelativeAndCurve) {
    Transform& a = Object("A");
    Transform& b = Object("B");
    a.SetLocalPosition({10.f, 0.f, 0.f});
    // The offset is added to the position found when the delay ends, so this runs from 10 to 70.
    Tweens::LocalMove(a, {60.f, 0.f, 0.f}, 1.f).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear);
    Tweens::LocalMove(b, {60.f, 0.f, 0.f}, 1.f).SetEase(AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f));
    // After 0.5 seconds the delay of a has just run out, so it still shows 10, while b is at the
    // middle of its symmetric curve.
    Frames(1 + 30);
    EXPECT_NEAR(a.LocalPosition().x, 10.f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 30.f, 1e-3f);
    Frames(15);
    // A quarter of the way from 10 to 70: 10 + 15.
    EXPECT_NEAR(a.LocalPosition().x, 25.f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 60.f * (3 * 0.5625f - 2 * 0.421875f), 1e-2f);   // 3t^2 - 2t^3 at 0.75
}

TEST_F(TweenTest, SequencePlacesPartsOnItsTimeLine) {
    Transform& box = Object();
    Sequence sequence = Tweens::NewSequence();
    // The move takes 0 to 0.5, callback A sits at 0.5, the interval reaches 0.75, and the second
    // move and the joined scale share 0.75 to 1. B is added last but placed at 0.1.
    sequence.Append(Tweens::LocalMove(box, {10.f, 0.f, 0.f}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { m_journal.push_back("A at x=" + std::to_string(static_cast<int>(box.LocalPosition().x))); })
        .AppendInterval(0.25f)
        .Append(Tweens::LocalMove(box, {10.f, 5.f, 0.f}, 0.25f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(box, 2.f, 0.25f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { m_journal.push_back("B"); });
    sequence.OnComplete([&] { m_journal.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.f);
    Frames(1 + 30);
    // A sees x at exactly 10 because, in the step that reaches 0.5, the move is driven to its end
    // before the callback after it runs.
    EXPECT_THAT(m_journal, ElementsAre("B", "A at x=10"));
    Frames(15);
    EXPECT_NEAR(box.LocalPosition().y, 0.f, 1e-3f);   // the second move reads its start when it begins
    EXPECT_NEAR(box.LocalScale().x, 1.f, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 10.f);
    EXPECT_FLOAT_EQ(box.LocalPosition().y, 5.f);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 2.f);
    EXPECT_THAT(m_journal, ElementsAre("B", "A at x=10", "done"));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

struct KillCase {
    const char* name;
    bool complete;
    float x;   // after the kill at the halfway point, and ever after
    int completions;
};

class TweenKill : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, StopsWhereItWasOrAtItsEnd) {
    Transform& box = Object();
    int completions = 0, kills = 0;
    Tween tween = Tweens::LocalMove(box, {60.f, 0.f, 0.f}, 1.f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { ++completions; })
                      .OnKill([&] { ++kills; });
    Frames(1 + 30);
    // Outside a step the kill takes effect at once, so the position and callbacks can be checked
    // without another frame. When completing, it shows the end value 60 and runs onComplete before
    // onKill.
    tween.Kill(GetParam().complete);
    EXPECT_NEAR(box.LocalPosition().x, GetParam().x, 1e-3f);
    Frames(60);
    EXPECT_NEAR(box.LocalPosition().x, GetParam().x, 1e-3f);
    EXPECT_EQ(completions, GetParam().completions);
    // onKill runs once either way, for a completed tween as well as a stopped one.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();   // a spent handle does nothing
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenKill, ::testing::Values(
    KillCase{"where_it_was", false, 30.f, 0},
    KillCase{"completing", true, 60.f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillingFromCallbacksAndByTarget) {
    Transform& box = Object();
    Transform& other = Object("Other");
    Sequence sequence = Tweens::NewSequence();
    // The callback sits at time 0 and so runs in the first frame. The kill only marks the
    // sequence; the move, also at 0, still shows its start in that step, which leaves x at 0.
    sequence.AppendCallback([&] { sequence.Kill(); }).Append(Tweens::LocalMove(box, {60.f, 0.f, 0.f}, 0.5f));
    // Completing from inside its own callback jumps the rest to the end.
    Sequence jumping = Tweens::NewSequence();
    jumping.AppendInterval(0.1f)
        .AppendCallback([&] { jumping.Complete(); })
        .Append(Tweens::LocalMove(other, {0.f, 7.f, 0.f}, 5.f))
        .AppendCallback([&] { m_journal.push_back("end reached"); });
    Tweens::Scale(box, 3.f, 1.f);
    Tweens::Scale(other, 3.f, 1.f);
    // Ten frames are about 0.17 seconds, past the callback at 0.1 but far from the end of the 5
    // second move, so y = 7 can only come from the jump.
    Frames(1 + 10);
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FLOAT_EQ(other.LocalPosition().y, 7.f);
    EXPECT_THAT(m_journal, ElementsAre("end reached"));
    // Only the scale tween is left to match, since the sequence that drove box has already killed
    // itself.
    EXPECT_EQ(Tweens().Kill(box.GetGameObject(), true), 1);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 3.f);
    // The scale of other is what remains; the jumping sequence ended when it completed.
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
}

TEST_F(TweenTest, DeadTargetsEndTheirTweensButNotTheirSequences) {
    Transform& doomed = Object("Doomed");
    Transform& survivor = Object("Survivor");
    int completions = 0, kills = 0;
    Tweens::LocalMove(doomed, {60.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    Tweens::DelayedCall(0.5f, [&] { m_journal.push_back("linked call"); }).SetLink(doomed.GetGameObject());
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMove(doomed, {0.f, 9.f, 0.f}, 0.2f))
        .Append(Tweens::LocalMove(survivor, {0.f, 9.f, 0.f}, 0.2f))
        .AppendCallback([&] { m_journal.push_back("sequence end"); });
    Frames(1 + 6);
    // Destroyed after 0.1 seconds, while the lone move and the sequence's first part are running
    // and the delayed call is still waiting.
    GetWorld().Destroy(doomed.GetGameObject());
    Frames(60);
    // A lost target ends the lone move through onKill without onComplete. The linked call is
    // dropped before its time comes, so it never reaches the journal.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    // The sequence skips its dead part but keeps its time line: the survivor moves from 0.2 to 0.4
    // and the callback follows.
    EXPECT_FLOAT_EQ(survivor.LocalPosition().y, 9.f);
    EXPECT_THAT(m_journal, ElementsAre("sequence end"));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    Transform& a = Object("A");
    Transform& b = Object("B");
    int completions = 0;
    Tweens::LocalMove(a, {60.f, 0.f, 0.f}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tweens::LocalMove(b, {60.f, 0.f, 0.f}, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    Sequence ticking = Tweens::NewSequence();
    ticking.AppendInterval(0.25f).AppendCallback([&] { m_journal.push_back("tick"); }).SetLoops(3);
    Frames(1 + 45);
    // At 0.75 seconds both moves are halfway through their second loop, a on its way back and b on
    // its way out again, so both show 30.
    EXPECT_NEAR(a.LocalPosition().x, 30.f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 30.f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(a.LocalPosition().x, 0.f, 1e-3f);
    // The callback lies at the very end of each 0.25 second loop, so every loop must show its end
    // before the next one starts for all three ticks to arrive.
    EXPECT_EQ(m_journal.size(), 3u);
    Frames(30);
    // At 1.5 seconds the last loop holds its end rather than wrapping round to 0.
    EXPECT_NEAR(b.LocalPosition().x, 60.f, 1e-3f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, OnlyFreshTweensJoinSequences) {
    Transform& box = Object();
    Tween early = Tweens::LocalMove(box, {1.f, 0.f, 0.f}, 1.f);
    // One frame is enough to mark the tween as started, even though it has only shown its start.
    Frames(1);
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(early);
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "only a tween made this frame"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.f);
    // The refused tween stays a root of its own and goes on running.
    EXPECT_TRUE(early.IsActive());
}

TEST(TweenWithoutSystem, IsInactiveAndSaysSo) {
    LogCapture log;
    Engine engine;
    Transform& box = engine.GetWorld().CreateGameObject("Box").GetTransform();
    // Without a system the handle finds no node, so SetEase changes nothing and just returns the
    // handle for chaining.
    Tween tween = Tweens::LocalMove(box, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::InQuad);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no TweenSystem"));
}

// UI values tween on unscaled time while the game is paused, and the canvas shows them in the same frame.
class UITweenTest : public TweenTest {
protected:
    UITweenTest() {
        // The base constructor has already added the TweenSystem, which puts it before UISystem,
        // so the canvas picks up tweened values in the same frame.
        m_ui = &GetEngine().AddSystem(std::make_unique<UISystem>());
        RegisterUIContent(Content());
        m_ui->SetScreenSize({1080.f, 1920.f});
    }
    UISystem* m_ui = nullptr;
};

TEST_F(UITweenTest, FadesFillsAndMovesOfUIElements) {
    GameObject& root = Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& panel = Create("Panel", &root.GetTransform());
    RectTransform& rect = panel.AddComponent<RectTransform>();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Image& image = panel.AddComponent<Image>();
    image.m_type = ImageType::Filled;
    group.m_alpha = 0.f;
    GetTime().SetTimeScale(0.f);
    Sequence open = Tweens::NewSequence();
    open.Append(Tweens::Fade(group, 1.f, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::AnchorMove(rect, {200.f, 0.f}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Fill(image, 0.f, 0.5f).From().SetEase(Ease::Linear))
        .Append(Tweens::ColorTo(image, Color::Red(), 0.25f));
    // One call covers every part, because only the root has a clock.
    open.SetUpdate(TweenTime::Unscaled);
    Frames(1 + 15);
    EXPECT_NEAR(group.m_alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-4f);
    // Half the screen width plus half the 200 move: 540 + 100.
    EXPECT_NEAR(rect.ScreenPosition().x, 640.f, 1e-2f);
    const auto& list = m_ui->GetDrawList();
    ASSERT_FALSE(list.vertices.empty());
    // The top byte holds the alpha: 0.5 * 255 is 127.5, rounded to 128.
    EXPECT_EQ(list.vertices[0].color >> 24, 128u);
    // Now 45 frames in, or 0.75 seconds, which is the end of the colour change that follows the
    // three joined parts.
    Frames(30);
    EXPECT_EQ(image.GetColor(), Color::Red());
    EXPECT_FALSE(open.IsActive());
}

}  // namespace
}  // namespace engine
