#pragma once
// A perspective camera looking along its transform's forward (+Z), with conversions between world, screen and
// viewport space.
//
// Screen points are pixels with the origin at the top-left and y growing downwards, the same space as Input's
// pointer and the UI's DrawList2D; their z is the distance in front of the camera in metres (negative behind).
// Viewport points are the same with x and y in 0..1 across the screen.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"
#include "engine/window/Window.h"

namespace engine {

class Camera final : public Component {
public:
    static void Describe(Fields<Camera>& f);
    float m_fieldOfView = 60.f;    // vertical, degrees, 1..179
    float m_nearClipPlane = 0.3f;  // metres, > 0
    float m_farClipPlane = 1000.f; // metres, > near
    Color m_backgroundColor {0.19f, 0.30f, 0.47f};   // what the screen is cleared to

    // The camera that renders: the render system's first enabled camera (or, without a render system, the first
    // active camera in the world). Null when there is none.
    static Camera* Main();

    // The render system's screen, or the default portrait 540 × 960 when there is none (headless tools).
    PixelSize ScreenSize() const;
    float Aspect() const;

    Matrix4 ViewMatrix() const;          // world to camera space; scale of the transform is ignored
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
