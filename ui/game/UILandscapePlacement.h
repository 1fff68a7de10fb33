#pragma once
// Where an element of the HUD goes on a landscape screen. The rect's own values are its portrait place; the
// canvas' UIScreenOrientation moves it between the two when the screen's shape turns, and a new element takes
// the place that fits the screen when it is created (before its first layout, so the joystick's resting place is
// taken from the right one).

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class UILandscapePlacement final : public engine::Component {
public:
    static void Describe(engine::Fields<UILandscapePlacement>& f);
    engine::Vector2 m_anchorMin {0.5f, 0.5f};          // 0..1 of the parent rect, landscape
    engine::Vector2 m_anchorMax {0.5f, 0.5f};
    engine::Vector2 m_pivot {0.5f, 0.5f};
    engine::Vector2 m_anchoredPosition {0.f, 0.f};     // canvas units, landscape

    void Place(bool landscape);

    void Awake() override;

private:
    struct Placement {
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    Placement m_portrait {};
    bool m_portraitTaken = false;
};

}  // namespace game
