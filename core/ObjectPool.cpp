/*
 * Lends out prebuilt objects by switching them on and off. Init fills two parallel vectors, the
 * objects and their in-use flags, and a slot index is valid in both; acquiring sets a flag and
 * freeing clears it. Init has to run first, since it also stores the template's default rotation
 * and scale and hooks up the level-load event and the scene-change callback that return
 * everything.
 */
#include "core/ObjectPool.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

namespace game {

void ObjectPool::Describe(engine::Fields<ObjectPool>& f) {
    f("m_prefab", &ObjectPool::m_prefab)("m_capacity", &ObjectPool::m_capacity);
}

// Without a template it leaves m_initialized false, so OnDestroy does not remove a listener that
// was never added.
void ObjectPool::Init() {
    if (m_initialized) return;
    assert(m_prefab && "an ObjectPool needs a template");
    if (!m_prefab) {
        engine::Log::Error("ObjectPool {0} has no template", GetGameObject().Name());
        return;
    }
    const engine::TemplateNode& root = m_prefab->Nodes().front();
    m_prefabDefaultRotation = root.rotation;
    m_prefabDefaultScale = root.scale;

    // A negative capacity becomes 0, which gives a pool that refuses each request.
    const int count = std::max(m_capacity, 0);
    m_objects.reserve(count);
    m_objectsInUse.assign(count, false);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = engine::Instantiate(*m_prefab, &GetTransform());
        object.SetActive(false);
        m_objects.emplace_back(object);
    }
    m_sceneChanged = GetWorld().OnActiveSceneChanged.Subscribe([this](int, int) { FreeAllObjects(); });
    EventManager::AddListener(this, LoadingScenePrefabEvent::ID);
    m_initialized = true;
}

ObjectHandle ObjectPool::AcquireObject(const engine::Vector3& position, std::optional<engine::Quaternion> rotation,
                                       std::optional<engine::Vector3> scale) {
    assert(m_initialized && "ObjectPool::Init runs before the first acquisition");
    ObjectHandle handle;
    handle.pool = this;
    for (size_t i = 0; i < m_objectsInUse.size(); ++i) {
        if (m_objectsInUse[i]) continue;
        engine::GameObject* object = m_objects[i].Get();
        if (!object) continue;   // destroyed by someone else: the slot is lost, not handed out
        m_objectsInUse[i] = true;
        object->SetActive(true);
        engine::Transform& t = object->GetTransform();
        t.SetPosition(position);
        t.SetRotation(rotation.value_or(m_prefabDefaultRotation));
        t.SetLocalScale(scale.value_or(m_prefabDefaultScale));
        handle.obj = object;
        handle.indexInPool = static_cast<int>(i);
        return handle;
    }
    // Reached when no slot is both free and still backed by an object; the handle then keeps index
    // -1 and no object, though its pool is set.
    engine::Log::Warning("ObjectPool {0} capacity {1} reached!", GetGameObject().Name(), m_capacity);
    return handle;
}

void ObjectPool::FreeObject(const ObjectHandle& handle) {
    if (engine::GameObject* object = handle.obj.Get()) object->SetActive(false);
    // The range check drops the -1 of a refused acquisition before it can index the flags.
    if (handle.indexInPool >= 0 && handle.indexInPool < static_cast<int>(m_objectsInUse.size())) {
        m_objectsInUse[handle.indexInPool] = false;
    }
}

void ObjectPool::FreeAllObjects() {
    for (size_t i = 0; i < m_objects.size(); ++i) {
        // An object destroyed elsewhere reads as null here; its flag is still cleared, and
        // AcquireObject skips the slot.
        if (engine::GameObject* object = m_objects[i].Get()) object->SetActive(false);
        m_objectsInUse[i] = false;
    }
}

void ObjectPool::OnEvent(const BaseEvent& event) {
    // A level is about to be replaced: every pooled object comes back before the old level dies.
    if (const auto* load = event.As<LoadingScenePrefabEvent>(); load && !load->newSceneLoaded) FreeAllObjects();
}

void ObjectPool::OnDestroy() {
    if (m_initialized) EventManager::RemoveListener(this, LoadingScenePrefabEvent::ID);
}

}  // namespace game
