#pragma once
// A fixed number of copies of one template, created inactive as children of the pool's object, so frequent
// spawns (loot, floating texts, damage numbers) create no objects at run time. Every object returns to the
// pool when a level is about to be replaced and when the active scene changes.

#include "core/IEventListener.h"
#include "core/ObjectHandle.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Event.h"

#include <optional>
#include <vector>

namespace game {

class ObjectPool final : public engine::Component, public IEventListener {
public:
    static void Describe(engine::Fields<ObjectPool>& f);
    engine::AssetRef<engine::Template> m_prefab;   // the pooled object (required)
    int m_capacity = 100;                          // objects created by Init; the pool never grows

    bool Initialized() const { return m_initialized; }
    int Capacity() const { return m_capacity; }

    // Creates the objects and starts listening for level loads and scene changes; once only.
    void Init();
    // Takes the first free slot from 0 upward and places its object; rotation and local scale default to the
    // template's. A full pool logs a warning and returns a handle that is not valid.
    ObjectHandle AcquireObject(const engine::Vector3& position, std::optional<engine::Quaternion> rotation = {},
                               std::optional<engine::Vector3> scale = {});
    void FreeObject(const ObjectHandle& handle);
    void FreeAllObjects();

    void OnEvent(const BaseEvent& event) override;
    void OnDestroy() override;

private:
    bool m_initialized = false;
    std::vector<engine::Ref<engine::GameObject>> m_objects;
    std::vector<bool> m_objectsInUse;
    engine::Quaternion m_prefabDefaultRotation{1.f, 0.f, 0.f, 0.f};
    engine::Vector3 m_prefabDefaultScale{1.f};
    engine::Subscription m_sceneChanged;
};

}  // namespace game
