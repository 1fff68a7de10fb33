#pragma once
// The panel above a construction: one element per loot kind with the amount still to pay, counting down as it is
// paid. An element shows while its displayed amount is above 0, and the panel's children show while anything is
// left, so the panel disappears once the construction is paid. The shown elements stand in a row along the
// element parent's x axis, centred, laid out again only when one of them appears or goes.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/LootType.h"
#include "ui/framework/UINumberTextAnimator.h"

#include <vector>

namespace engine {
class MeshRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

class ConstructionTrigger;

class ConstructionDisplayElement final : public engine::Component {
public:
    static void Describe(engine::Fields<ConstructionDisplayElement>& f);
    engine::Ref<engine::TextRenderer> m_textCountLeft;
    engine::Ref<engine::MeshRenderer> m_imageLootIcon;   // optional
    LootType m_lootType = LootType::Wood;
    UINumberTextAnimator m_textAnimator;
};

class ConstructionDisplay final : public engine::Component {
public:
    static void Describe(engine::Fields<ConstructionDisplay>& f);
    engine::Ref<ConstructionTrigger> m_constructionTrigger;
    engine::AssetRef<engine::Template> m_elementPrefab;   // its root carries a ConstructionDisplayElement
    engine::Ref<engine::GameObject> m_elementParent;     // a child of this object (the panel); this object when none
    float m_textAnimDuration = 0.5f;                      // seconds of unscaled time
    float m_elementSpacing = 1.5f;                        // metres between the centres of neighbouring elements
    // The world draws meshes, not sprites: the icon of each kind is a material, by LootType.
    std::vector<engine::AssetRef<engine::Material>> m_iconMaterialsByType;

    const std::vector<engine::Ref<ConstructionDisplayElement>>& Elements() const { return m_elements; }

    void Start() override;
    void Update() override;

private:
    void LayOut();

    std::vector<engine::Ref<ConstructionDisplayElement>> m_elements;
    bool m_panelShown = true;
};

}  // namespace game
