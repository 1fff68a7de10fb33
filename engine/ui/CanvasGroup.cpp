/*
 * Publishes the group on its object's RectTransform while it is enabled.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f("m_alpha", &CanvasGroup::m_alpha)("m_interactable", &CanvasGroup::m_interactable)(
        "m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts)("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

void CanvasGroup::OnEnable() { RectTransform::Require(GetGameObject()).m_group = this; }

void CanvasGroup::OnDisable() {
    // Clears the pointer only if it still names this group, so another group that has since taken
    // the slot stays in place.
    if (RectTransform* rect = RectTransform::Of(GetGameObject()); rect && rect->m_group == this) rect->m_group = nullptr;
}

}  // namespace engine
