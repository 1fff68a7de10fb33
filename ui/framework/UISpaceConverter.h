#pragma once
// Keeps an interface element over a point of the 3D world (status bars over characters): after every frame's
// updates the target's position is projected by the main camera and the element placed there, plus an offset.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class UISpaceConverter final : public engine::Component {
public:
    static void Describe(engine::Fields<UISpaceConverter>& f);
    engine::Ref<engine::GameObject> m_target;        // followed in the world; nothing happens while unset
    engine::Vector2 m_offsetToTarget {0.f, 0.f};    // canvas units added to the projected point
    engine::Ref<engine::Canvas> m_canvas;           // the element's canvas; the one it was last laid out on if unset

    void SetTarget(engine::GameObject* target) { m_target = target; }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
};

}  // namespace game
