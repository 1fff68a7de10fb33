#pragma once
// Keeps a loading bar out of sight until it begins to fill. The boot screen waits some seconds before its load
// starts, and a bar that sits empty that long reads as a stalled start; the turning spinner shows the wait
// instead. Once the bar is shown it stays, and this component stops looking.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace game {

class UIShowWhenFilling final : public engine::Component {
public:
    static void Describe(engine::Fields<UIShowWhenFilling>& f);
    engine::Ref<engine::Image> m_fillImage;      // the bar's fill
    engine::Ref<engine::GameObject> m_target;    // what is hidden until then: the bar with its track

    void Start() override;
    void Update() override;
};

}  // namespace game
