#pragma once
// Conversions between world, screen and canvas space for code that places UI over the 3D world.
// With a camera: Camera::WorldToScreenPoint gives the screen point (pixels from the top left, z = distance in
// front); Canvas::ScreenToCanvas and RectTransform::ScreenToLocal / MoveToScreenPoint take it from there, and
// RectTransform::ScreenPosition with Camera::ScreenToWorldPoint goes back. These helpers cover the steps in
// between and work from a bare view-projection matrix (tools and tests without a camera).

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

#include <optional>

namespace engine {

class Canvas;

namespace UISpace {

// Screen pixels (origin top left, y down) of a world point; nullopt when it is behind the camera.
std::optional<Vector2> WorldToScreen(const Matrix4& viewProjection, Vector2 screenSize, const Vector3& world);
// The world ray through a screen point.
Ray ScreenToWorldRay(const Matrix4& viewProjection, Vector2 screenSize, Vector2 screen);
// A camera screen point (z = distance in front) in canvas space; nullopt when it is behind the camera.
std::optional<Vector2> ScreenPointToCanvas(const Canvas& canvas, const Vector3& screenPoint);
std::optional<Vector2> WorldToCanvas(const Canvas& canvas, const Matrix4& viewProjection, const Vector3& world);

}  // namespace UISpace
}  // namespace engine
