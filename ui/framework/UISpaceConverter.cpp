/*
 * Places an element over a projected world point once a frame. Awake caches the element's
 * RectTransform, while LateUpdate looks up the target, the main camera and the canvas anew, so the
 * frame is skipped while one is missing. When the point can't be converted, a warning is logged
 * and the offset is not applied.
 */
#include "ui/framework/UISpaceConverter.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISpace.h"

namespace game {

void UISpaceConverter::Describe(engine::Fields<UISpaceConverter>& f) {
    f("m_target", &UISpaceConverter::m_target)("m_offsetToTarget", &UISpaceConverter::m_offsetToTarget)(
        "m_canvas", &UISpaceConverter::m_canvas);
}

void UISpaceConverter::Awake() { m_rectTransform = &engine::RectTransform::Require(GetGameObject()); }

void UISpaceConverter::LateUpdate() {
    engine::GameObject* target = m_target.Get();
    engine::RectTransform* rect = m_rectTransform.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!target || !rect || !camera) return;
    const engine::Canvas* canvas = m_canvas ? m_canvas.Get() : rect->GetCanvas();
    if (!canvas) return;
    const engine::Vector3 world = target->GetTransform().Position();
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // The first call serves as a test here; if it fails, the element isn't moved at all.
    if (!engine::UISpace::ScreenPointToCanvas(*canvas, screen) || !rect->MoveToScreenPoint({screen.x, screen.y})) {
        engine::Log::Warning("failed to convert worldPosition to canvas space. worldPosition: ({}, {}, {})", world.x,
                             world.y, world.z);
        return;
    }
    // The move has just set a fresh position, so the offset doesn't add up over frames.
    rect->SetAnchoredPosition(rect->AnchoredPosition() + m_offsetToTarget);
    engine::Transform& transform = GetTransform();
    const engine::Vector3 local = transform.LocalPosition();
    if (local.z != 0.f) transform.SetLocalPosition({local.x, local.y, 0.f});
}

}  // namespace game
