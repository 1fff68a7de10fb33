#pragma once
// The root of a tree: holds every physics body of its segments still (kinematic) for a moment after the tree is
// created, then lets them fall freely, and removes the tip (the child "TreeTip") once it is the last part left and
// the player is out of its physics range.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace game {

class RigidbodyDisabler;

class TreeObject final : public engine::Component {
public:
    static void Describe(engine::Fields<TreeObject>& f);
    float m_delayRigidbodyActivation = 1;   // seconds of physics steps

    engine::GameObject* TreeTip() const { return m_treeTip.Get(); }
    bool IsHoldingBodies() const { return m_timer.State() == TimerState::Running; }

    void Awake() override;
    void FixedUpdate() override;

private:
    Timer m_timer;
    std::vector<engine::Ref<engine::Rigidbody>> m_rigidbodies;
    engine::Ref<engine::GameObject> m_treeTip;
    engine::Ref<RigidbodyDisabler> m_treeTipDisabler;
};

}  // namespace game
