/*
 * Checks the fill bar's colour flash, its glide and its reset on a bar built in code, at 60
 * simulated frames a second. The fixture prepares a filled image with a known colour and start
 * fill, which become the defaults the tests compare with.
 */
#include "ui/framework/UIFrameworkTestWorld.h"

#include "ui/framework/UIFillImage.h"

namespace game {
namespace {

class UIFillImageTest : public UIFrameworkTestWorld {
protected:
    UIFillImage& Bar(float fill = 0.5f) {
        engine::Canvas& canvas = MakeCanvas();
        engine::RectTransform& rect = Element("Bar", canvas, {0.f, 0.f}, {400.f, 40.f});
        // Inactive until the image has its type, colour and fill and the bar is added, so that the
        // bar records the finished values as its defaults.
        rect.GetGameObject().SetActive(false);
        engine::Image& image = ImageOn(rect, engine::Color(0.2f, 0.4f, 0.8f, 1.f));
        image.m_type = engine::ImageType::Filled;
        image.SetFillAmount(fill);
        UIFillImage& bar = rect.GetGameObject().AddComponent<UIFillImage>();
        rect.GetGameObject().SetActive(true);
        return bar;
    }
    static bool Near(const engine::Color& a, const engine::Color& b) {
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    }
};

// 0.5 s colour durations at 60 frames a second: the flash colour is there before 30 frames have passed, the way
// back starts then, and after 62 frames (past two durations) the bar has its own colour and keeps it.
TEST_F(UIFillImageTest, DropFlashesTheNegativeColourAndReturnsAfterTwoDurations) {
    UIFillImage& bar = Bar();
    const engine::Color normal = bar.GetImage()->GetColor();
    bar.SetTargetValue(0.2f);
    Frames(29);
    EXPECT_TRUE(Near(bar.GetImage()->GetColor(), bar.m_colorNegative));
    // Frame 33 is only two or three frames into the way back, so the colour has moved by 10 to 19
    // percent: enough to differ from both ends.
    Frames(4);
    EXPECT_FALSE(Near(bar.GetImage()->GetColor(), bar.m_colorNegative)) << "on its way back";
    EXPECT_FALSE(Near(bar.GetImage()->GetColor(), normal));
    Frames(29);
    EXPECT_EQ(bar.GetImage()->GetColor(), normal);
    // Shows that the colour stays put once the timer has stopped.
    Frames(8);
    EXPECT_EQ(bar.GetImage()->GetColor(), normal);
}

TEST_F(UIFillImageTest, RiseFlashesThePositiveColourAndEqualValueChangesNothing) {
    UIFillImage& bar = Bar();
    // The target already is 0.5, taken from the start fill, so no flash begins.
    bar.SetTargetValue(0.5f);
    Frames(10);
    EXPECT_EQ(bar.GetImage()->GetColor(), engine::Color(0.2f, 0.4f, 0.8f, 1.f));
    bar.SetTargetValue(0.9f);
    Frames(20);
    const engine::Color flash = bar.GetImage()->GetColor();
    EXPECT_GT(flash.g, 0.8f) << "well on its way to the positive green";
    EXPECT_LT(flash.b, 0.3f);
}

TEST_F(UIFillImageTest, FillGlidesToTheTargetOnUnscaledTime) {
    UIFillImage& bar = Bar(0.f);
    GetTime().SetTimeScale(0.f);
    bar.SetTargetValue(1.f);
    // Starting from rest, the spring has covered about 0.06 of the way by now, just above the
    // lower bound.
    Frames(6);   // 0.1 s of a 0.5 s smooth time: under way, far from there
    const float early = bar.GetImage()->FillAmount();
    EXPECT_GT(early, 0.05f);
    EXPECT_LT(early, 0.5f);
    // Four seconds are eight smooth times, ample for settling within 0.001.
    Frames(240);
    EXPECT_NEAR(bar.GetImage()->FillAmount(), 1.f, 0.001f);
    EXPECT_LE(bar.GetImage()->FillAmount(), 1.f) << "no overshoot";
}

TEST_F(UIFillImageTest, EnablingRestoresTheDefaults) {
    UIFillImage& bar = Bar(0.5f);
    bar.SetTargetValue(0.1f);
    Frames(20);
    bar.GetGameObject().SetActive(false);
    bar.GetGameObject().SetActive(true);
    // Read before another frame runs, since the next Update would start gliding towards 0.1 again.
    EXPECT_EQ(bar.GetImage()->FillAmount(), 0.5f);
    EXPECT_EQ(bar.GetImage()->GetColor(), engine::Color(0.2f, 0.4f, 0.8f, 1.f));
}

}  // namespace
}  // namespace game
