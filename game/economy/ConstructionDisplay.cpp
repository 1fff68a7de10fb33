/*
 * Shows what a construction still needs as a centred row of elements, one per loot kind, whose
 * numbers run toward the trigger's remaining counts. Start creates the elements and keeps them in
 * m_elements; Update then moves the numbers, hides elements that reach zero and finally hides the
 * whole panel. LayOut reads the elements' active states, so it has to run after those have
 * changed.
 */
#include "game/economy/ConstructionDisplay.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/economy/ConstructionTrigger.h"

#include <cmath>

namespace game {

void ConstructionDisplayElement::Describe(engine::Fields<ConstructionDisplayElement>& f) {
    f("m_textCountLeft", &ConstructionDisplayElement::m_textCountLeft)
     ("m_imageLootIcon", &ConstructionDisplayElement::m_imageLootIcon)
     ("m_lootType", &ConstructionDisplayElement::m_lootType);
}

void ConstructionDisplay::Describe(engine::Fields<ConstructionDisplay>& f) {
    f("m_constructionTrigger", &ConstructionDisplay::m_constructionTrigger)
     ("m_elementPrefab", &ConstructionDisplay::m_elementPrefab)("m_elementParent", &ConstructionDisplay::m_elementParent)
     ("m_textAnimDuration", &ConstructionDisplay::m_textAnimDuration)
     ("m_elementSpacing", &ConstructionDisplay::m_elementSpacing)
     ("m_iconMaterialsByType", &ConstructionDisplay::m_iconMaterialsByType);
}

void ConstructionDisplay::Start() {
    const ConstructionTrigger* trigger = m_constructionTrigger.Get();
    // Without a trigger or a prefab no elements are created, and m_elements stays empty.
    if (!trigger || !m_elementPrefab) return;
    engine::GameObject* parent = m_elementParent.Get();
    engine::Transform& parentTransform = parent ? parent->GetTransform() : GetTransform();
    for (int kind = 0; kind < kLootTypeCount; ++kind) {
        const auto type = static_cast<LootType>(kind);
        engine::GameObject& object = engine::Instantiate(*m_elementPrefab, &parentTransform);
        auto* element = object.GetComponent<ConstructionDisplayElement>();
        if (!element) continue;
        element->m_lootType = type;
        const int left = trigger->GetCountLeft(type);
        element->m_textAnimator.Reset(left, true, m_textAnimDuration, 0.001f);
        // Materials are indexed by loot kind; a list that is too short or an empty slot leaves the
        // prefab's own material.
        if (engine::MeshRenderer* icon = element->m_imageLootIcon.Get();
            icon && kind < static_cast<int>(m_iconMaterialsByType.size()) && m_iconMaterialsByType[kind]) {
            icon->m_material = m_iconMaterialsByType[kind];
        }
        if (engine::TextRenderer* text = element->m_textCountLeft.Get()) text->m_text = element->m_textAnimator.Text();
        // Kinds that are not needed get an element too, just inactive, so Update can show it later
        // without instantiating.
        object.SetActive(left > 0);
        m_elements.emplace_back(element);
    }
    LayOut();
}

void ConstructionDisplay::Update() {
    const ConstructionTrigger* trigger = m_constructionTrigger.Get();
    if (!trigger) return;
    double shownSum = 0;
    bool rowChanged = false;
    for (const engine::Ref<ConstructionDisplayElement>& entry : m_elements) {
        ConstructionDisplayElement* element = entry.Get();
        if (!element) continue;
        UINumberTextAnimator& animator = element->m_textAnimator;
        animator.SetTargetValue(trigger->GetCountLeft(element->m_lootType));
        if (animator.CurrentValue() != animator.TargetValue()) {
            animator.Update();
            if (engine::TextRenderer* text = element->m_textCountLeft.Get()) text->m_text = animator.Text();
        }
        // Visibility follows the rounded number on display, not the trigger's count, so an element
        // stays until its number has run down. A value of 0.4 rounds to 0 and hides it, while 0.6
        // still counts as 1.
        const double shown = std::nearbyint(animator.CurrentValue());
        shownSum += shown;
        engine::GameObject& object = element->GetGameObject();
        if (object.ActiveSelf() != (shown > 0)) {
            object.SetActive(shown > 0);
            rowChanged = true;
        }
    }
    if (rowChanged) LayOut();
    // The panel disappears once nothing is left to pay.
    const bool anyLeft = shownSum > 0;
    // The children are touched just when the panel flips between shown and hidden, not on every
    // frame.
    if (anyLeft == m_panelShown) return;
    m_panelShown = anyLeft;
    // Only the children are switched; this object stays active, so Update keeps running and can
    // bring the panel back if a count rises.
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(anyLeft);
}

void ConstructionDisplay::LayOut() {
    int shown = 0;
    for (const engine::Ref<ConstructionDisplayElement>& entry : m_elements) {
        if (entry && entry->GetGameObject().ActiveSelf()) ++shown;
    }
    // Centres the row on the parent's origin: with a spacing of 2, three shown elements sit at -2,
    // 0 and 2, and two sit at -1 and 1. Hidden elements take up no place.
    float x = -0.5f * m_elementSpacing * static_cast<float>(shown - 1);
    for (const engine::Ref<ConstructionDisplayElement>& entry : m_elements) {
        if (!entry || !entry->GetGameObject().ActiveSelf()) continue;
        entry->GetTransform().SetLocalPosition({x, 0.f, 0.f});
        x += m_elementSpacing;
    }
}

}  // namespace game
