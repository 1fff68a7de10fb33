#pragma once
// Base of every behaviour attached to a game object.
//
// The world calls the hooks in this order: Awake (once, when the object is first active) → OnEnable → Start (once,
// before the component's first frame) → per physics step FixedUpdate, then physics, then the contact callbacks →
// per frame Update → routines → LateUpdate → OnDisable / OnDestroy. Only active objects with enabled components
// get hooks, and a component is on a per-frame list only if its class overrides that hook: idle components cost
// nothing per frame.

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SlabAllocator.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct ComponentType;

enum HookBits : uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookTriggerContacts = 8,     // overrides an OnTrigger hook
    kHookCollisionContacts = 16,  // overrides an OnCollision hook
    kHookTriggerStay = 32,        // overrides OnTriggerStay: most listeners want only the enters and exits
    kHookCollisionStay = 64,      // overrides OnCollisionStay
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    static void* operator new(std::size_t size) { return SlabAllocator::Allocate(size); }
    static void* operator new(std::size_t size, SlabAllocator::Pool& pool) {
        return SlabAllocator::Allocate(size, pool);
    }
    static void operator delete(void* p, std::size_t size) { SlabAllocator::Free(p, size); }
    static void operator delete(void* p, SlabAllocator::Pool&) { SlabAllocator::FreeFromPool(p); }

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_live; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines run after Update each frame and stop when this component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks (public so the world can tell at compile time which ones a class overrides).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact callbacks, delivered after each physics step to every component of both objects.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    uint8_t HookMask() const { return m_hookMask; }
    const ComponentType* Type() const { return m_type; }

private:
    friend class World;
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
    const ComponentType* m_type = nullptr;
    // Packed so a component with a few fields of its own still fits a small slab size class.
    uint8_t m_hookMask = 0;
    bool m_enabled : 1 = true;
    bool m_awake : 1 = false;       // Awake has run
    bool m_started : 1 = false;     // Start has run
    bool m_startQueued : 1 = false;
    bool m_live : 1 = false;        // OnEnable has run and OnDisable has not
    bool m_destroyRequested : 1 = false;
    int32_t m_hookIndex[3] = {-1, -1, -1};
};

// Which per-frame and contact hooks T overrides: a hook T does not override still has Component's member-pointer
// type. Contacts are delivered only to components that listen for them.
template <class T> constexpr uint8_t HookMaskOf() {
    using Trigger = void (Component::*)(Collider&);
    using Contact = void (Component::*)(const Collision&);
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), Trigger>) {
        mask |= kHookTriggerContacts;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), Trigger>) mask |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), Contact> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), Contact> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), Contact>) {
        mask |= kHookCollisionContacts;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), Contact>) mask |= kHookCollisionStay;
    return mask;
}

namespace detail {
// Every component class that GetComponent asks for gets a small number, its row in each class's answer table.
constexpr uint32_t kCastKeys = 256;
uint32_t NextCastKey();
template <class T> uint32_t CastKeyOf() {
    static const uint32_t key = NextCastKey();
    return key;
}
enum CastAnswer : uint8_t { kCastUnknown, kCastYes, kCastNo };
}  // namespace detail

// How to make a component of one class: used by AddComponent and by the content loader. Also remembers, per class
// asked about, whether a component of this class is one: GetComponent then costs a table read, not a dynamic_cast.
struct ComponentType {
    std::unique_ptr<Component> (*create)();
    uint8_t hookMask;
    mutable std::array<std::atomic<uint8_t>, detail::kCastKeys> isA{};   // detail::CastAnswer per cast key
};

// Components of one class come from slabs of their own.
template <class T> std::unique_ptr<Component> NewComponent() {
    if constexpr (sizeof(T) <= SlabAllocator::kMaxSize) {
        return std::unique_ptr<Component>(new (SlabAllocator::PoolFor<T>()) T());
    } else {
        return std::unique_ptr<Component>(new T());
    }
}

template <class T> const ComponentType& ComponentTypeOf() {
    static const ComponentType type{
        &NewComponent<T>,
        HookMaskOf<T>(),
    };
    return type;
}

// The component as a T, or null. Classes outside the component tree (interfaces) are cast the plain way.
template <class T> T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        const uint32_t key = detail::CastKeyOf<T>();
        const ComponentType* type = c->Type();
        if (!type || key >= detail::kCastKeys) return dynamic_cast<T*>(c);
        std::atomic<uint8_t>& answer = type->isA[key];
        uint8_t known = answer.load(std::memory_order_relaxed);
        if (known == detail::kCastUnknown) {
            known = dynamic_cast<T*>(c) ? detail::kCastYes : detail::kCastNo;
            answer.store(known, std::memory_order_relaxed);
        }
        return known == detail::kCastYes ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }
}  // namespace engine
