/*
 * Stacks a rect's active children from top to bottom. While enabled, the group is registered as
 * its RectTransform's layout. Arrange measures the children, optionally fits its own height to
 * them, then writes their anchors, sizes and positions; ChildHeight and ContentHeight call each
 * other to measure nested groups.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void VerticalLayoutGroup::Describe(Fields<VerticalLayoutGroup>& f) {
    f("m_padding", &VerticalLayoutGroup::m_padding)("m_spacing", &VerticalLayoutGroup::m_spacing)(
        "m_childAlignment", &VerticalLayoutGroup::m_childAlignment)(
        "m_controlChildWidth", &VerticalLayoutGroup::m_controlChildWidth)(
        "m_controlChildHeight", &VerticalLayoutGroup::m_controlChildHeight)(
        "m_forceExpandHeight", &VerticalLayoutGroup::m_forceExpandHeight)(
        "m_fitHeight", &VerticalLayoutGroup::m_fitHeight);
}

void VerticalLayoutGroup::OnEnable() { RectTransform::Require(GetGameObject()).m_layout = this; }

void VerticalLayoutGroup::OnDisable() {
    // Clears the slot only if it still holds this group, so another layout registered since then
    // is kept.
    if (RectTransform* rect = RectTransform::Of(GetGameObject()); rect && rect->m_layout == this) {
        rect->m_layout = nullptr;
    }
}

namespace {
// Tests each child's own active flag, not its parents', and skips children without a
// RectTransform.
void ActiveChildren(const RectTransform& self, std::vector<RectTransform*>& out) {
    out.clear();
    for (Transform* child : self.GetTransform().Children()) {
        if (!child->GetGameObject().ActiveSelf()) continue;
        if (RectTransform* rect = RectTransform::Of(child->GetGameObject())) out.push_back(rect);
    }
}
}  // namespace

// The width must be settled first, because a text's height depends on it.
float VerticalLayoutGroup::ChildHeight(RectTransform& child, float width) {
    if (!m_controlChildHeight) return child.m_sizeDelta.y;
    if (auto* text = dynamic_cast<Text*>(child.m_graphic.Get())) return text->PreferredHeight(width);
    if (VerticalLayoutGroup* nested = child.m_layout.Get()) {
        // ContentHeight expects the width inside the padding, so the nested group's left and right
        // padding (x and y) come off here.
        return nested->ContentHeight(width - nested->m_padding.x - nested->m_padding.y);
    }
    return child.m_sizeDelta.y;
}

// Without children this is just the top and bottom padding (z and w).
float VerticalLayoutGroup::ContentHeight(float width) {
    std::vector<RectTransform*>& children = m_measured;
    ActiveChildren(RectTransform::Require(GetGameObject()), children);
    float total = m_padding.z + m_padding.w;
    for (size_t i = 0; i < children.size(); ++i) {
        const float childWidth = m_controlChildWidth ? width : children[i]->m_sizeDelta.x;
        total += ChildHeight(*children[i], childWidth) + (i > 0 ? m_spacing : 0.f);
    }
    return total;
}

// Returns true when it changed its own height, in which case the rect read at the start is out of
// date.
bool VerticalLayoutGroup::Arrange(RectTransform& self) {
    ActiveChildren(self, m_children);
    const UIRect rect = self.Rect();
    const float innerWidth = std::max(rect.width - m_padding.x - m_padding.y, 0.f);
    const float ax = AnchorX(m_childAlignment), ay = AnchorY(m_childAlignment);

    std::vector<Vector2>& sizes = m_sizes;
    sizes.resize(m_children.size());
    float used = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const float width = m_controlChildWidth ? innerWidth : m_children[i]->m_sizeDelta.x;
        sizes[i] = {width, ChildHeight(*m_children[i], width)};
        used += sizes[i].y + (i > 0 ? m_spacing : 0.f);
    }
    bool resized = false;
    if (m_fitHeight) {
        const float height = used + m_padding.z + m_padding.w;
        if (self.m_sizeDelta.y != height) {
            self.m_sizeDelta.y = height;
            resized = true;
        }
    }
    // After a resize the content fits exactly, so nothing is left over. Otherwise, a height of 400
    // with padding 10 and 10 and 300 used leaves 80: two expanding children gain 40 each, or with
    // ay at 0.5 the stack starts at 50.
    const float available = (resized ? used : rect.height - m_padding.z - m_padding.w);
    float leftover = available - used;
    if (m_controlChildHeight && m_forceExpandHeight && leftover > 0.f && !m_children.empty()) {
        const float share = leftover / static_cast<float>(m_children.size());
        for (Vector2& size : sizes) size.y += share;
        leftover = 0.f;
    }
    // Offsets from self's top-left corner, which is where the children's anchors sit.
    float y = m_padding.z + std::max(leftover, 0.f) * (1.f - ay);
    for (size_t i = 0; i < m_children.size(); ++i) {
        RectTransform& child = *m_children[i];
        const Vector2 size = sizes[i];
        const float x = m_padding.x + (innerWidth - size.x) * ax;
        // Places the pivot, with y negative below the top edge: a 200 by 60 child at x 10, y 50
        // with a centred pivot gets (110, -80).
        const Vector2 position(x + child.m_pivot.x * size.x, -y - (1.f - child.m_pivot.y) * size.y);
        // Overwrites the child's own anchors, because the offsets are only valid from the top left
        // corner.
        child.m_anchorMin = child.m_anchorMax = Vector2(0.f, 1.f);
        child.m_sizeDelta = size;
        if (child.AnchoredPosition() != position) child.SetAnchoredPosition(position);
        y += size.y + m_spacing;
    }
    return resized;
}

}  // namespace engine
