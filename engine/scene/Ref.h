#pragma once
// A weak reference to a game object or component: reads as null once the target is destroyed.

#include "engine/scene/Object.h"

#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_id(target && AsObject(target) ? AsObject(target)->Id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!m_id) return nullptr;   // also a template's unbound placeholder (slot 0)
        ObjectTable* table = ObjectTable::Current();
        Object* object = table ? table->Find(m_id) : nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);   // an interface a component implements
        }
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }
    // Content loading: a reference that holds an id which may not name a live object yet.
    static Ref FromId(ObjectId id) {
        Ref ref;
        ref.m_id = id;
        return ref;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static const Object* AsObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<const Object*>(target);
        }
    }
    ObjectId m_id;
};

}  // namespace engine
