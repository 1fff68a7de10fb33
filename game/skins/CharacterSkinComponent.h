#pragma once
// On the character's body: follows the equipped character skin by itself. When it changes, the hat objects
// (named like the skins; a "hat" may also carry a cape or armour pieces) show only the one of the new skin, the
// body renderer takes the skin's mesh and material, and the hit flash blends from the new material's colour.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class MoverDamageColorEffect;

class CharacterSkinComponent final : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterSkinComponent>& f);
    std::vector<engine::Ref<engine::GameObject>> hats;   // one per hat, named like its skin

    int CurrentSkinIndex() const { return m_prevSkinIndex; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();

    engine::Ref<engine::MeshRenderer> m_renderer;
    engine::Ref<MoverDamageColorEffect> m_damageColorEffect;   // optional, in the parents
    int m_prevSkinIndex = -1;
};

}  // namespace game
