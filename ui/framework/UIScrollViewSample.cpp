/*
 * Fills a scroll view with numbered elements, then sends it an animated move each time the
 * interval runs out, turning round at either end.
 */
#include "ui/framework/UIScrollViewSample.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIScrollView.h"

#include <algorithm>
#include <string>

namespace game {

void UIScrollViewSample::Describe(engine::Fields<UIScrollViewSample>& f) {
    f("m_elementCount", &UIScrollViewSample::m_elementCount)("m_stepInterval", &UIScrollViewSample::m_stepInterval)(
        "m_stepSize", &UIScrollViewSample::m_stepSize);
}

void UIScrollViewSample::Start() {
    m_view = GetComponent<UIScrollView>();
    UIScrollView* view = m_view.Get();
    if (!view) return;
    for (int i = 0; i < m_elementCount; ++i) {
        engine::GameObject* element = view->AddElement();
        if (!element) return;
        if (engine::Text* label = element->GetComponentInChildren<engine::Text>()) label->SetText(std::to_string(i + 1));
    }
    m_untilStep = m_stepInterval;
}

void UIScrollViewSample::Update() {
    UIScrollView* view = m_view.Get();
    if (!view || m_stepInterval <= 0.f || view->NumElements() == 0) return;
    // Unscaled time keeps the walk going when the time scale is 0.
    m_untilStep -= engine::Time::Current().UnscaledDeltaTime();
    if (m_untilStep > 0.f) return;
    m_untilStep = m_stepInterval;
    const int last = view->NumElements() - 1;
    // The target counts from the element now at the centre. With 50 elements and a step of 3, a
    // walk from 0 reaches 48; the next target, 51, is past 49, so the direction flips and the
    // clamp makes the move end on 49.
    int target = view->ElementIndexHorizontalCenter() + m_direction * m_stepSize;
    if (target <= 0 || target >= last) m_direction = -m_direction;
    target = std::clamp(target, 0, last);
    view->SetTargetPositionByIndex(target, 0, true);
}

}  // namespace game
