#pragma once
// Whether an object rests on walkable ground: counts the collisions (and trigger contacts) it has with objects on
// the layer "Ground". Resources can be cut only while grounded.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

namespace game {

class GroundChecker final : public engine::Component {
public:
    static void Describe(engine::Fields<GroundChecker>& f);
    bool m_useGroundChecker = true;   // false: always grounded

    bool IsGrounded() const { return m_groundCollisionCount > 0 || !m_useGroundChecker; }
    int GroundContactCount() const { return m_groundCollisionCount; }

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Count(const engine::GameObject& other, int delta);

    int m_groundCollisionCount = 0;
    int m_groundLayer = -1;
};

}  // namespace game
