#pragma once
// The root of a UI tree, drawn over the 3D world. Its rect covers the screen; canvas units map to screen pixels
// by one scale factor, chosen so a layout made for the reference resolution fits any screen: by the width, the
// height or a blend of both (on a log scale, so halfway between a 2x wider and a 2x taller screen is 1x).
//
// Canvas space: canvas units with the origin at the screen's lower-left corner and y up. Screen space: pixels
// with the origin at the top-left corner and y down (the pointer and the draw list use it).
// A canvas under another canvas is laid out as a plain element of its parent.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<CanvasScaleMode, std::string_view> values[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};

class Canvas final : public Component {
public:
    static void Describe(Fields<Canvas>& f);
    CanvasScaleMode m_scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 m_referenceResolution {1080.f, 1920.f};   // canvas units the layout is made for
    float m_matchWidthOrHeight = 0.f;                 // 0 = fit the width, 1 = fit the height
    float m_scaleFactor = 1.f;                        // pixels per unit with ConstantPixelSize
    int m_sortOrder = 0;                              // higher canvases draw later and take the pointer first

    static float ComputeScale(CanvasScaleMode mode, Vector2 screen, Vector2 reference, float match, float constant);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& GetRectTransform() const;
    bool IsRoot() const { return m_isRoot; }

    // From the last layout pass.
    float ScaleFactor() const { return m_currentScale; }
    Vector2 ScreenSize() const { return m_screenSize; }
    Vector2 Size() const { return m_screenSize / m_currentScale; }   // canvas units
    Vector2 ScreenToCanvas(Vector2 screen) const {
        return {screen.x / m_currentScale, (m_screenSize.y - screen.y) / m_currentScale};
    }
    Vector2 CanvasToScreen(Vector2 canvas) const {
        return {canvas.x * m_currentScale, m_screenSize.y - canvas.y * m_currentScale};
    }

private:
    friend class UISystem;
    float m_currentScale = 1.f;
    Vector2 m_screenSize {1080.f, 1920.f};
    bool m_isRoot = false;
    bool m_registered = false;
};

}  // namespace engine
