#pragma once
// A slot in the world that wears the equipped skin of one category: when the equipped skin changes, the old copy
// goes, the skin's object is made under m_skinParent (or this object) and OnSkinChangedEvent tells who cares.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/SkinTable.h"

namespace engine {
class GameObject;
}

namespace game {

class SkinObjectBase;

class SkinIngameObject final : public engine::Component {
public:
    static void Describe(engine::Fields<SkinIngameObject>& f);
    SkinCategory m_category = SkinCategory::Character;
    int m_materialIndex = 0;                     // 1-based variant, 0: the template's own materials
    engine::Ref<engine::GameObject> m_skinParent;   // optional; this object by default

    engine::Event<SkinObjectBase*> OnSkinChangedEvent;
    SkinObjectBase* Skin() const { return m_skin.Get(); }
    int CurrentSkinIndex() const { return m_currentSkinIndex; }

    void Update() override;

private:
    engine::Ref<SkinObjectBase> m_skin;
    int m_currentSkinIndex = -1;
};

}  // namespace game
