/*
 * Awake makes all bodies below the tree kinematic and starts a timer; FixedUpdate releases them
 * once it elapses and from then on, as before, watches for the moment when the tip can go. The
 * tip's RigidbodyDisabler serves as the measure of the player's distance.
 */
#include "game/economy/TreeObject.h"

#include "engine/content/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/economy/RigidbodyDisabler.h"

namespace game {

void TreeObject::Describe(engine::Fields<TreeObject>& f) {
    f("m_delayRigidbodyActivation", &TreeObject::m_delayRigidbodyActivation);
}

void TreeObject::Awake() {
    for (engine::Transform* child : GetTransform().Children()) {
        if (child->GetGameObject().Name() == "TreeTip") {
            m_treeTip = &child->GetGameObject();
            m_treeTipDisabler = child->GetGameObject().GetComponent<RigidbodyDisabler>();
            break;
        }
    }
    std::vector<engine::Rigidbody*> bodies;
    GetGameObject().GetComponentsInChildren(bodies, true);
    for (engine::Rigidbody* body : bodies) {
        body->SetKinematic(true);
        m_rigidbodies.emplace_back(body);
    }
    m_timer.Start(m_delayRigidbodyActivation);
}

void TreeObject::FixedUpdate() {
    m_timer.FixedUpdate();
    if (m_timer.Elapsed()) {
        // Stopping the timer keeps the release to a single time and ends IsHoldingBodies.
        m_timer.Stop();
        for (const engine::Ref<engine::Rigidbody>& entry : m_rigidbodies) {
            engine::Rigidbody* body = entry.Get();
            if (!body) continue;
            // A parked segment stays parked; its parker lets it go when the player comes near.
            const RigidbodyDisabler* disabler = body->GetComponent<RigidbodyDisabler>();
            if (!disabler || !disabler->IsDisabled()) body->SetKinematic(false);
        }
    }

    engine::GameObject* tip = m_treeTip.Get();
    const RigidbodyDisabler* tipDisabler = m_treeTipDisabler.Get();
    if (!tip || !tipDisabler || !tipDisabler->IsDisabled()) return;
    for (const engine::Ref<engine::Rigidbody>& entry : m_rigidbodies) {
        const engine::Rigidbody* body = entry.Get();
        // One surviving body outside the tip is enough to keep the tip; bodies already destroyed
        // read as null and don't count.
        if (body && !body->GetTransform().IsChildOf(tip->GetTransform())) return;
    }
    GetWorld().Destroy(*tip);
    // Clearing the reference makes TreeTip() return null at once and lets later steps leave early.
    m_treeTip.Reset();
}

}  // namespace game
