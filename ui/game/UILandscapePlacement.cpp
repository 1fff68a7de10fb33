#include "ui/game/UILandscapePlacement.h"

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"
#include "ui/game/UIScreenOrientation.h"

namespace game {

void UILandscapePlacement::Describe(engine::Fields<UILandscapePlacement>& f) {
    f("m_anchorMin", &UILandscapePlacement::m_anchorMin)("m_anchorMax", &UILandscapePlacement::m_anchorMax)
     ("m_pivot", &UILandscapePlacement::m_pivot)("m_anchoredPosition", &UILandscapePlacement::m_anchoredPosition);
}

void UILandscapePlacement::Awake() { Place(UIScreenOrientation::IsLandscapeScreen()); }

// The canvas may place a new element before the element's own Awake, so the portrait place is taken from the rect
// the first time it is moved, whoever moves it.
void UILandscapePlacement::Place(bool landscape) {
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (!m_portraitTaken) {
        m_portrait = {rect->m_anchorMin, rect->m_anchorMax, rect->m_pivot, rect->m_anchoredPosition};
        m_portraitTaken = true;
    }
    const Placement p = landscape ? Placement{m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition} : m_portrait;
    rect->SetAnchors(p.anchorMin, p.anchorMax);
    rect->SetPivot(p.pivot);
    rect->SetAnchoredPosition(p.anchoredPosition);
}

}  // namespace game
