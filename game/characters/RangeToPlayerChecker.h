#pragma once
// Objects that wake up near the player (torches that light, a warning sign): the listed objects are active
// while the player is within m_maxRange, inactive otherwise.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class RangeToPlayerChecker final : public engine::Component {
public:
    static void Describe(engine::Fields<RangeToPlayerChecker>& f);
    float m_maxRange = 5;   // metres, 3D
    std::vector<engine::Ref<engine::GameObject>> m_objecsEnabledWhenInRange;

    bool IsInRange() const { return m_isInRange; }

    void Start() override { Check(); }
    void Update() override { Check(); }

private:
    void Check();
    bool m_isInRange = false;
};

}  // namespace game
