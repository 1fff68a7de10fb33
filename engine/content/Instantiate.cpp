/*
 * Builds a live copy of a template in two passes. The first creates the objects and copies each
 * prototype's field values, which still hold placeholder ids; the second swaps those for the ids
 * of the new objects. It has to wait for the first to finish, because a reference may point to a
 * node later in the list. The root is placed and activated last, when values and references are
 * complete.
 */
#include "engine/content/Instantiate.h"

#include <vector>

namespace engine {
namespace {

GameObject& Build(const Template& source, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    World& world = World::Current();
    const auto& nodes = source.Nodes();
    std::vector<GameObject*> objects(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TemplateNode& node = nodes[i];
        // A parent must come before its children in the list, since its entry in objects is filled
        // at the end of its own turn. A negative index hangs the node on the caller's parent.
        Transform* nodeParent = node.parent < 0 ? parent : &objects[node.parent]->GetTransform();
        GameObject& object = world.CreateGameObject(node.name, nodeParent);
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        Transform& t = object.GetTransform();
        t.SetLocalPositionAndRotation(node.position, node.rotation);
        t.SetLocalScale(node.scale);
        if (!node.active) object.SetActive(false);
        for (const TemplateComponent& c : node.components) {
            Component& component = world.AttachComponent(object, *c.info->type);
            c.info->fields->CopyAll(c.info->constFieldsOf(*c.prototype), c.info->fieldsOf(component));
        }
        objects[i] = &object;
    }

    const auto& targets = source.Targets();
    if (!targets.empty()) {
        const RefRemap remap = [&](ObjectId placeholder) {
            // Placeholder generations count from 1, so generation 3 selects targets[2].
            const TemplateRefTarget& target = targets[placeholder.generation - 1];
            GameObject& object = *objects[target.node];
            return target.component < 0 ? object.Id() : object.Components()[target.component]->Id();
        };
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (size_t k = 0; k < nodes[i].components.size(); ++k) {
                const ComponentInfo& info = *nodes[i].components[k].info;
                // Index k pairs a template component with the live one, so the new object's
                // components must stand in the template's order.
                if (info.fields->HasRefs()) info.fields->RemapAll(info.fieldsOf(*objects[i]->Components()[k]), remap);
            }
        }
    }

    GameObject& root = *objects.front();
    if (position) root.GetTransform().SetPosition(*position);
    if (rotation) root.GetTransform().SetRotation(*rotation);
    world.Activate(root);
    return root;
}

}  // namespace

GameObject& Instantiate(const Template& source, Transform* parent) { return Build(source, parent, nullptr, nullptr); }

GameObject& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Build(source, parent, &position, &rotation);
}

}  // namespace engine
