/*
 * Checks the converter against the camera's own projection, with a camera ten units in front of
 * the origin and a bar that follows a target object. One test moves the target about in view and
 * compares screen positions; the other puts it behind the camera and expects a warning and an
 * unmoved bar.
 */
#include "ui/framework/UISpaceConverter.h"

#include "engine/render/Camera.h"
#include "ui/framework/UIFrameworkTestWorld.h"

namespace game {
namespace {

class UISpaceConverterTest : public UIFrameworkTestWorld {
protected:
    void SetUp() override {
        engine::GameObject& camera = Create("Camera");
        camera.GetTransform().SetPosition({0.f, 0.f, -10.f});
        m_camera = &camera.AddComponent<engine::Camera>();
        engine::Canvas& canvas = MakeCanvas({540.f, 960.f});   // the camera's screen without a renderer
        m_rect = &Element("Bar", canvas, {0.f, 0.f}, {100.f, 20.f});
        m_converter = &m_rect->GetGameObject().AddComponent<UISpaceConverter>();
        m_target = &Create("Hero");
        m_converter->SetTarget(m_target);
        m_converter->m_offsetToTarget = {0.f, 30.f};
    }
    engine::Camera* m_camera = nullptr;
    engine::RectTransform* m_rect = nullptr;
    UISpaceConverter* m_converter = nullptr;
    engine::GameObject* m_target = nullptr;
};

TEST_F(UISpaceConverterTest, KeepsTheElementOverItsTargetPlusTheOffset) {
    m_target->GetTransform().SetPosition({2.f, 1.f, 0.f});
    Frames(3);
    const engine::Vector3 screen = m_camera->WorldToScreenPoint(m_target->GetTransform().Position());
    const engine::Vector2 pivot = m_rect->ScreenPosition();
    const float unitsToPixels = m_rect->GetCanvas()->ScaleFactor();
    EXPECT_NEAR(pivot.x, screen.x, 0.5f);
    // Screen y grows downwards, so an upward offset is subtracted, after scaling to pixels: at a
    // scale of 1, a target at y = 400 puts the pivot at 370.
    EXPECT_NEAR(pivot.y, screen.y - 30.f * unitsToPixels, 0.5f) << "30 canvas units up the screen";
    m_target->GetTransform().SetPosition({-1.f, 0.f, 0.f});
    Frames(2);
    EXPECT_NEAR(m_rect->ScreenPosition().x, m_camera->WorldToScreenPoint({-1.f, 0.f, 0.f}).x, 0.5f);
}

TEST_F(UISpaceConverterTest, TargetBehindTheCameraIsReportedAndLeavesTheElement) {
    // The bar is first placed over a visible target, so the comparison at the end would also
    // notice an offset added during the failed frame.
    Frames(2);
    const engine::Vector2 before = m_rect->AnchoredPosition();
    // The camera stands at z = -10 and looks towards positive z, so -20 lies behind it.
    m_target->GetTransform().SetPosition({0.f, 0.f, -20.f});
    Frames(1);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Warning,
                               "failed to convert worldPosition to canvas space. worldPosition: (0, 0, -20)"));
    EXPECT_EQ(m_rect->AnchoredPosition(), before);
}

}  // namespace
}  // namespace game
