/*
 * Registers root canvases with the UISystem while they are enabled, and computes the scale from
 * canvas units to pixels.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& f) {
    f("m_scaleMode", &Canvas::m_scaleMode)("m_referenceResolution", &Canvas::m_referenceResolution)(
        "m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)("m_scaleFactor", &Canvas::m_scaleFactor)(
        "m_sortOrder", &Canvas::m_sortOrder);
}

float Canvas::ComputeScale(CanvasScaleMode mode, Vector2 screen, Vector2 reference, float match, float constant) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constant > 0.f ? constant : 1.f;
    // Keeps zero and negative sizes away from the divisions and logarithms.
    if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) return 1.f;
    // A 2160x1920 screen on a 1080x1920 reference gives logs 1 and 0; a match of 0.5 blends them
    // to 0.5, a scale of about 1.41.
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    return std::exp2(LerpUnclamped(byWidth, byHeight, Clamp01(match)));
}

void Canvas::Awake() { RectTransform::Require(GetGameObject()); }

void Canvas::OnEnable() {
    // The search starts at the parent, as starting here would find this canvas itself.
    const Transform* parent = GetTransform().Parent();
    m_isRoot = !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
    if (!m_isRoot) return;
    if (UISystem* ui = UISystem::Find()) {
        ui->AddCanvas(*this);
        m_registered = true;
    }
}

void Canvas::OnDisable() {
    // Nested canvases, and roots enabled without a UISystem, were never added.
    if (!m_registered) return;
    m_registered = false;
    if (UISystem* ui = UISystem::Find()) ui->RemoveCanvas(*this);
}

RectTransform& Canvas::GetRectTransform() const { return RectTransform::Require(GetGameObject()); }

}  // namespace engine
