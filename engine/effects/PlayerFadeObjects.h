#pragma once
// Keeps an object (the hero) visible from the main camera: every frame a thick line of sight from the object to
// the camera finds the colliders in between, and their renderers fade toward a low opacity; what has left the
// line fades back and is forgotten once opaque again. Opaque materials are drawn blended only while they fade,
// and go back to their shared, batched material when opaque.

#include "engine/content/FieldsFwd.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {

class MeshRenderer;

class PlayerFadeObjects final : public Component {
public:
    static void Describe(Fields<PlayerFadeObjects>& f);
    std::vector<std::string> m_layers;      // the layers that can hide the object
    float m_fadeAlpha = 0.2f;               // opacity of an occluder
    float m_lerpAlphaSpeed = 10.f;          // per second
    float m_epsilon = 0.01f;                // an opacity this close to its goal has reached it
    bool m_findChildren = true;             // every renderer below the hit collider, not only the first
    Ref<GameObject> m_transform;            // the followed object; empty: this one
    Vector3 m_capsuleCastOffset {0.f, 0.f, 0.f};
    float m_capsuleCastRadius = 2.f;
    Ref<GameObject> m_camera;               // the main camera's object, found when empty

    struct Obj {
        RaycastHit hit;
        std::vector<Ref<MeshRenderer>> renderers;
        uint32_t id = 0;   // the hit collider's object
    };
    const std::vector<Obj>& Occluders() const { return m_objs; }
    const std::vector<Obj>& FadingBack() const { return m_removedObjs; }

    void Start() override;
    void Update() override;

private:
    void Track(const RaycastHit& hit, uint32_t id);
    // True once every renderer of the set is within m_epsilon of the goal (an empty set always is).
    bool Fade(std::vector<Ref<MeshRenderer>>& renderers, float goal, float deltaTime);

    uint32_t m_layerMask = 0;
    std::vector<Obj> m_objs;          // occluding now, by the id of their object
    std::vector<Obj> m_removedObjs;   // out of the line, fading back
    std::vector<Obj> m_spare;         // finished entries kept for their renderer lists' storage
    std::vector<Ref<MeshRenderer>> m_instanced;   // renderers whose own material copy this component made
};

}  // namespace engine
