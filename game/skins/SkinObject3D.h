#pragma once
// A skin's 3D object with material variants: Create puts it at its parent's origin, tells its animator it stands
// in the interface (m_animStateInUIParamName) when shown on the preview stage, and gives its character and
// accessory renderers the chosen variant's materials (1-based; without variants the template's own stay).

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "game/skins/SkinObjectBase.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
struct Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class SkinObject3D final : public SkinObjectBase {
public:
    static void Describe(engine::Fields<SkinObject3D>& f);
    std::vector<engine::AssetRef<engine::Material>> m_characterMaterials;   // by material index - 1
    std::vector<engine::AssetRef<engine::Material>> m_accessoryMaterials;   // by material index - 1
    std::vector<engine::Ref<engine::MeshRenderer>> m_characterRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> m_accessoryRenderers;
    std::string m_animStateInUIParamName = "ShowRoom";   // a bool parameter of its animator

    void Create(int materialIndex, bool isInUI) override;
    engine::Animator* GetAnimator() const { return m_animator.Get(); }

private:
    engine::Ref<engine::Animator> m_animator;
};

}  // namespace game
