#pragma once
// On the weapon holder (the hand): wears the equipped weapon skin. A weapon already under the holder when it
// starts counts as the skin its object is named after; whenever the equipped weapon skin differs, that weapon
// goes and the new skin's object is made under the holder, its trail renderer taking the old one's place.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class TrailRenderer;
}

namespace game {

class WeaponSkinObject;

class WeaponSkinComponent final : public engine::Component {
public:
    static void Describe(engine::Fields<WeaponSkinComponent>&) {}

    WeaponSkinObject* Weapon() const;
    engine::TrailRenderer* Trail() const;
    int CurrentSkinIndex() const { return m_weaponSkinIndex; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::TrailRenderer> m_trailRenderer;
    engine::Ref<WeaponSkinObject> m_weaponSkin;
    int m_weaponSkinIndex = -1;
};

}  // namespace game
