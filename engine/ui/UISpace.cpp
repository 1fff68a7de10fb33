/*
 * Converts points between world, screen pixels and canvas units, going through clip space for the
 * world side.
 */
#include "engine/ui/UISpace.h"

#include "engine/ui/Canvas.h"

namespace engine::UISpace {

std::optional<Vector2> WorldToScreen(const Matrix4& viewProjection, Vector2 screenSize, const Vector3& world) {
    const Vector4 clip = viewProjection * Vector4(world, 1.f);
    // A w near or below zero means the point is level with the camera or behind it; dividing by it
    // would blow the result up or mirror it.
    if (clip.w <= 1e-6f) return std::nullopt;
    const Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    return Vector2((ndc.x + 1.f) * 0.5f * screenSize.x, (1.f - ndc.y) * 0.5f * screenSize.y);
}

Ray ScreenToWorldRay(const Matrix4& viewProjection, Vector2 screenSize, Vector2 screen) {
    const Matrix4 inverse = glm::inverse(viewProjection);
    const Vector2 ndc(screen.x / screenSize.x * 2.f - 1.f, 1.f - screen.y / screenSize.y * 2.f);
    auto unproject = [&](float z) {
        const Vector4 p = inverse * Vector4(ndc, z, 1.f);
        // The inverse projection gives homogeneous points, so they need the division by w.
        return Vector3(p) / p.w;
    };
    // Expects clip depth from -1 at the near plane to 1 at the far one; the ray then points away
    // from the camera.
    const Vector3 nearPoint = unproject(-1.f), farPoint = unproject(1.f);
    return Ray(nearPoint, farPoint - nearPoint);
}

std::optional<Vector2> ScreenPointToCanvas(const Canvas& canvas, const Vector3& screenPoint) {
    if (screenPoint.z <= 0.f) return std::nullopt;
    return canvas.ScreenToCanvas({screenPoint.x, screenPoint.y});
}

std::optional<Vector2> WorldToCanvas(const Canvas& canvas, const Matrix4& viewProjection, const Vector3& world) {
    const auto screen = WorldToScreen(viewProjection, canvas.ScreenSize(), world);
    if (!screen) return std::nullopt;
    return canvas.ScreenToCanvas(*screen);
}

}  // namespace engine::UISpace
