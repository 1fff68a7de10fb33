#pragma once
// Fills the scroll view on its object with numbered elements and, when asked, walks the list on its own: the
// interface gallery's look at scrolling, snapping and element scaling, and the scroll benchmark's list.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class UIScrollView;

class UIScrollViewSample final : public engine::Component {
public:
    static void Describe(engine::Fields<UIScrollViewSample>& f);
    int m_elementCount = 50;
    float m_stepInterval = 0.f;   // seconds of unscaled time between two animated moves; 0: no moves
    int m_stepSize = 3;           // elements per move; the walk turns back at either end

    void Start() override;
    void Update() override;

private:
    engine::Ref<UIScrollView> m_view;
    float m_untilStep = 0.f;
    int m_direction = 1;
};

}  // namespace game
