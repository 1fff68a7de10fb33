#pragma once
// Makes a group of colliders hittable one after another: only one is enabled at a time, and once its object is
// gone the next one that still exists is enabled, no sooner than m_delay after the previous one.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

class SequentialChildColliderEnabler final : public engine::Component {
public:
    static void Describe(engine::Fields<SequentialChildColliderEnabler>& f);
    float m_delay = 1;                                       // seconds of game time
    std::vector<engine::Ref<engine::Collider>> m_colliders;  // empty: every collider below this object

    engine::Collider* Current() const;

    void Start() override;
    void Update() override;

private:
    Timer m_timer;
    std::vector<engine::Ref<engine::Collider>> m_working;
    int m_index = 0;
};

}  // namespace game
