/*
 * Changes an object's layer, activity, components and scene, and tells its transform or the world
 * where they have to respond.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, int scene)
    : m_world(world), m_name(std::move(name)), m_transform(*this), m_scene(scene) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer == m_layer) return;
    m_layer = layer;
    m_transform.NoteWatchedChange();   // physics filters by layer
}

void GameObject::SetActive(bool active) {
    if (active == m_activeSelf) return;
    // Captured before the world is called, so that it receives the earlier state along with the
    // object.
    const bool wasActive = m_activeInHierarchy;
    m_activeSelf = active;
    m_world.OnHierarchyActiveChanged(*this, wasActive);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    Component& component = m_world.AttachComponent(*this, type);
    if (m_activeInHierarchy) m_world.Activate(*this);
    return component;
}

void GameObject::MoveToScene(int scene) {
    if (scene == m_scene) return;
    m_scene = scene;
    // Children follow their parent; a child already in the target scene returns at once, without
    // visiting its own children.
    for (Transform* child : m_transform.Children()) child->GetGameObject().MoveToScene(scene);
}

}  // namespace engine
