/*
 * Finds components by type on an object, down through its children or up through its parents.
 * Every search tests the component list in order with ComponentCast, so the first match in the
 * list wins. The downward searches recurse over the transform's children, and the upward one
 * follows its parent links. The template bodies need the full component types, so Component.h is
 * included after them, and the declarations ahead of the class bridge the gap.
 */
#pragma once
// A scene object: name, tag, layer, active flag, a transform and an ordered list of components.
// Created and owned by the World; Destroy marks it and the world removes it at the end of the frame.

#include "engine/scene/Object.h"
#include "engine/scene/Tags.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class World;
struct ComponentType;
// The member templates below name these two before Component.h defines them.
template <class T> const ComponentType& ComponentTypeOf();
template <class T> T* ComponentCast(Component* c);

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name, int scene);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& GetWorld() const { return m_world; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Tag GetTag() const { return m_tag; }
    void SetTag(Tag tag) { m_tag = tag; }
    bool CompareTag(Tag tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return m_destroyRequested; }
    int SceneHandle() const { return m_scene; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T> T& AddComponent();
    Component& AddComponent(const ComponentType& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    template <class T> T* GetComponent() const;
    // Appends to `out` without clearing it, so results of several calls can be gathered in one
    // list.
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

private:
    friend class World;
    friend class Transform;
    void MoveToScene(int scene);

    World& m_world;
    std::string m_name;
    // Constructed with *this and leads back here through GetGameObject, so the object has to stay
    // at one address; the deleted copy operations also rule out moves.
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    Tag m_tag;
    int m_layer = 0;
    int m_scene = 0;
    bool m_activeSelf = true;
    // SetActive writes only m_activeSelf and leaves the effect on the hierarchy to the world.
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    size_t m_worldIndex = 0;   // position in the world's object list
};

// The unchecked cast holds because the type record for T has a create function that makes a T.
template <class T> T& GameObject::AddComponent() {
    return static_cast<T&>(AddComponent(ComponentTypeOf<T>()));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (T* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_components) {
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
}

// Depth first, the object itself before its children: with children A and B, a match anywhere
// under A is returned before one on B. Unless includeInactive is set, an inactive object ends the
// search for its whole subtree.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const Transform* child : m_transform.Children()) {
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    GetComponents(out);
    for (const Transform* child : m_transform.Children()) {
        // T is deduced from `out`; results come in the same depth-first order, each object's own
        // matches first.
        child->GetGameObject().GetComponentsInChildren(out, includeInactive);
    }
}

// Starts with the object itself and, unlike the searches through children, takes no account of
// whether objects are active.
template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->Parent()) {
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/scene/Component.h"
