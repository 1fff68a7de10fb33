/*
 * Sets up an element's bookkeeping when it is handed over, passes interactability down to its
 * selectables and carries out the default final action on closing.
 */
#include "ui/framework/UIElement.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"

namespace game {

void UIElement::Construct(const std::string& name, UILifeTime lifeTime, int layer, bool isUnique) {
    m_interactable = true;
    m_removed = false;
    m_hasDisabledOthers = false;
    if (GetGameObject().Name() != name) GetGameObject().SetName(name);   // a reused element keeps its string
    m_lifeTime = lifeTime;
    m_layer = layer;
    m_isUnique = isUnique;
}

void UIElement::SetInteractable(bool value) {
    // Collected afresh on each call, so children added or removed since the last one are accounted
    // for.
    m_selectables.clear();
    GetGameObject().GetComponentsInChildren(m_selectables, true);
    for (engine::Selectable* selectable : m_selectables) selectable->SetInteractable(value);
    m_interactable = value;
}

void UIElement::StartClose(FinalAction finalAction) {
    // None and Loop match neither branch and leave the element as it is.
    if (finalAction == FinalAction::DestroySelf) {
        GetWorld().Destroy(GetGameObject());
    } else if (finalAction == FinalAction::DisableSelf) {
        GetGameObject().SetActive(false);
    }
}

}  // namespace game
