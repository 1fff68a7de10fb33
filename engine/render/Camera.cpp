/*
 * Turns the camera's transform and lens fields into matrices and converts points between world,
 * viewport and screen. The screen conversions go through viewport space, so the projection maths
 * sits in WorldToViewportPoint and its inverse, ViewportToWorldPoint. The two must agree on field
 * of view, aspect and the downward y axis, or a round trip drifts. Enabling and disabling a camera
 * registers it with the render system, which is where Main looks first.
 */
#include "engine/render/Camera.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::Describe(Fields<Camera>& f) {
    // Each call to `f` returns something callable again, so the fields are listed in one chain of
    // name and member pairs.
    f("m_fieldOfView", &Camera::m_fieldOfView)("m_nearClipPlane", &Camera::m_nearClipPlane)(
        "m_farClipPlane", &Camera::m_farClipPlane)("m_backgroundColor", &Camera::m_backgroundColor);
}

Camera* Camera::Main() {
    if (RenderSystem* render = RenderSystem::Find()) return render->MainCamera();
    World* world = World::CurrentOrNull();
    return world ? world->FindObjectOfType<Camera>() : nullptr;
}

void Camera::OnEnable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void Camera::OnDisable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

PixelSize Camera::ScreenSize() const {
    if (RenderSystem* render = RenderSystem::Find()) return render->ScreenSize();
    return {540, 960};
}

float Camera::Aspect() const {
    const PixelSize size = ScreenSize();
    // A screen of zero height gives 1 and not a division by zero.
    return size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Read from right to left: move the camera to the origin, then undo its rotation. The
    // conjugate of a unit quaternion is its inverse.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(Matrix4(1.f), -t.Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    // The limits keep the matrix finite: at 180 degrees the tangent of the half angle has no
    // usable value, and equal planes would divide by zero. A near plane of 0.3 forces the far one
    // to at least 0.3003.
    const float fov = Clamp(m_fieldOfView, 1.f, 179.f) * kDeg2Rad;
    const float nearPlane = std::max(m_nearClipPlane, 1e-4f);
    const float farPlane = std::max(m_farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 clip = ViewProjectionMatrix() * Vector4(world, 1.f);
    // A point in the camera's own plane has no place on screen; keep it finite rather than dividing by zero.
    const float w = std::fabs(clip.w) < 1e-6f ? (clip.w < 0.f ? -1e-6f : 1e-6f) : clip.w;
    // Depth comes from view space, where it is in metres; clip-space z is not linear in distance.
    const float depth = (ViewMatrix() * Vector4(world, 1.f)).z;
    // Maps -1..1 to 0..1 and flips y: the top edge, where y / w is 1, becomes 0.
    return {(clip.x / w + 1.f) * 0.5f, (1.f - clip.y / w) * 0.5f, depth};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Uses the same clamp as ProjectionMatrix; change them together. At depth d the view reaches d
    // * tanHalf above the axis, so 60 degrees and 10 metres give about 5.77.
    const float tanHalf = std::tan(Clamp(m_fieldOfView, 1.f, 179.f) * kDeg2Rad * 0.5f);
    const float ndcX = viewport.x * 2.f - 1.f;
    const float ndcY = 1.f - viewport.y * 2.f;
    const Vector3 local(ndcX * viewport.z * tanHalf * Aspect(), ndcY * viewport.z * tanHalf, viewport.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    // A depth of zero would land on the camera itself and leave the ray without a direction.
    const Vector3 onNearPlane = ViewportToWorldPoint({viewport.x, viewport.y, std::max(m_nearClipPlane, 1e-4f)});
    return Ray(onNearPlane, onNearPlane - GetTransform().Position());
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const PixelSize size = ScreenSize();
    // Treats a zero-sized screen as one pixel to avoid dividing by zero.
    return {screen.x / static_cast<float>(std::max(size.width, 1)), screen.y / static_cast<float>(std::max(size.height, 1)),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const PixelSize size = ScreenSize();
    return {viewport.x * static_cast<float>(size.width), viewport.y * static_cast<float>(size.height), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // The z of 0 is not used further; the ray takes its depth from the near plane.
    const Vector3 viewport = ScreenToViewportPoint({screen.x, screen.y, 0.f});
    return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace engine
