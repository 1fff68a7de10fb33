#pragma once
// Alpha, interactivity and pointer blocking for a whole subtree. Groups multiply down the tree (alpha) or
// combine with "and" (interactable, blocks raycasts) unless a group ignores its parents.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    static void Describe(Fields<CanvasGroup>& f);
    float m_alpha = 1.f;               // 0..1, multiplies every graphic below
    bool m_interactable = true;        // selectables below react to the pointer
    bool m_blocksRaycasts = true;      // graphics below take the pointer
    bool m_ignoreParentGroups = false;

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
