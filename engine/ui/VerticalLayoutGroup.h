#pragma once
// Stacks the active children top to bottom inside the rect, with padding and spacing. It owns their anchors
// (top left), positions and sizes: widths either stay or fill the inner width, heights either stay or become
// the child's preferred height (a text's wrapped height, a nested group's content). The group can also size
// its own height to its content (for lists that grow).

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace engine {

class RectTransform;

class VerticalLayoutGroup final : public Component {
public:
    static void Describe(Fields<VerticalLayoutGroup>& f);
    Vector4 m_padding {0.f, 0.f, 0.f, 0.f};   // left, right, top, bottom; canvas units
    float m_spacing = 0.f;                     // canvas units between children
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    bool m_controlChildWidth = true;           // children fill the inner width
    bool m_controlChildHeight = false;         // children take their preferred height
    bool m_forceExpandHeight = false;          // with m_controlChildHeight: leftover height is shared out
    bool m_fitHeight = false;                  // own height = content height (anchors at one height)

    void OnEnable() override;
    void OnDisable() override;

    // Padding, spacing and the children's heights for a given inner width.
    float ContentHeight(float width);

private:
    friend class UISystem;
    // Places the children inside `self`'s current rect; true when m_fitHeight changed self's size.
    bool Arrange(RectTransform& self);
    float ChildHeight(RectTransform& child, float width);
    // Scratch lists, kept to avoid allocating every pass.
    std::vector<RectTransform*> m_children;
    std::vector<RectTransform*> m_measured;
    std::vector<Vector2> m_sizes;
};

}  // namespace engine
