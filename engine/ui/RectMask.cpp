/*
 * Registers an enabled mask in its object's RectTransform; disabling clears that entry if it is
 * still its own.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::OnEnable() { RectTransform::Require(GetGameObject()).m_mask = this; }

void RectMask::OnDisable() {
    if (RectTransform* rect = RectTransform::Of(GetGameObject()); rect && rect->m_mask == this) rect->m_mask = nullptr;
}

}  // namespace engine
