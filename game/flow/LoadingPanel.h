#pragma once
// The spinner shown while the game waits (start-up, the consent dialog): it turns its rotation root by a rate
// in degrees per second of game time.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class LoadingPanel final : public engine::Component {
public:
    static void Describe(engine::Fields<LoadingPanel>& f);
    engine::Ref<engine::GameObject> rotationRoot;            // what turns; this object when unset
    engine::Vector3 rotationAngles {0.f, 0.f, 360.f};        // degrees per second about x, y, z

    void Update() override;
};

}  // namespace game
