#pragma once
// The object on the preview stage: while it follows the skin window (m_useSelectedSkin) it shows the highlighted
// skin of its category, or the equipped one with m_useEquippedSkinInSelection; the skin system can also point it
// at one skin (SetSkinPreviewToCustom). Each new copy goes onto the stage's render layer, children included.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/SkinTable.h"

#include <string>

namespace game {

class SkinObjectBase;

class SkinPreviewObject final : public engine::Component {
public:
    static void Describe(engine::Fields<SkinPreviewObject>& f);
    SkinCategory m_category = SkinCategory::Character;
    int m_materialIndex = 0;              // 1-based variant, 0: the template's own materials
    std::string m_layerName;              // the preview stage's layer; "" keeps the template's
    bool m_useEquippedSkinInSelection = false;
    bool m_useSelectedSkin = true;

    // Shows that skin at once (nothing when it is already shown).
    void Show(int skinIndex);
    SkinObjectBase* Skin() const { return m_skin.Get(); }
    int CurrentSkinIndex() const { return m_currentSkinIndex; }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<SkinObjectBase> m_skin;
    int m_currentSkinIndex = -1;
    int m_layer = -1;
};

}  // namespace game
