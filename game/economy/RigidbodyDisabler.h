#pragma once
// Parks the physics of loot and resources far from the player: beyond the tuning's m_rigidbodyDisableRange
// (horizontal distance) the body turns kinematic and the object moves to the layer "Ignore Raycast"; within it
// the body is dynamic again on the object's own layer. Loot that is not lying in the world is left alone.
// An object without a physics body drops this component when it starts.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Loot;

class RigidbodyDisabler final : public engine::Component {
public:
    static void Describe(engine::Fields<RigidbodyDisabler>& f);

    bool IsDisabled() const { return m_isDisabled; }
    // Applies the range rule now (the physics step does it every step). Body mode and layer are written only when
    // the parked state changes, so others (a tree holding its segments still) may set the body meanwhile.
    void Refresh();
    // The body was made dynamic again by its owner (a pooled loot object's new life): not parked, own layer.
    void ResetParking();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override { Refresh(); }

private:
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<Loot> m_loot;
    int m_layerDefault = 0;
    int m_layerNoCollision = 0;
    bool m_isDisabled = false;
};

}  // namespace game
