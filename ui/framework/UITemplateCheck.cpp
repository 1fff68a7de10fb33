/*
 * Walks a template's nodes in order and asks the prototypes that implement IUITemplateCheck what
 * is wrong with them, stopping at the first answer. Nothing is instantiated, so the components
 * judge their stored values alone.
 */
#include "ui/framework/UITemplateCheck.h"

#include "ui/framework/UIElement.h"

namespace game::UITemplateCheck {

std::string PathOf(const engine::Template& source, int node) {
    std::string path;
    const auto& nodes = source.Nodes();
    // Climbs from the node and puts parent names in front: "Accept", then "Panel/Accept". Node 0,
    // the root, ends the climb and is left out.
    for (int i = node; i > 0; i = nodes[i].parent) path = nodes[i].name + (path.empty() ? "" : "/" + path);
    return path;
}

std::string FirstUnset(std::initializer_list<std::pair<const char*, bool>> required) {
    for (const auto& [name, set] : required) {
        if (!set) return std::string(name) + " is not set";
    }
    return {};
}

std::string Check(const engine::Template& source) {
    const auto& nodes = source.Nodes();
    if (nodes.empty() || !FindOnNode<UIElement>(source, 0)) return "its root object has no UIElement component";
    for (int node = 0; node < static_cast<int>(nodes.size()); ++node) {
        for (const engine::TemplateComponent& component : nodes[node].components) {
            const auto* checked = dynamic_cast<const IUITemplateCheck*>(component.prototype.get());
            if (!checked) continue;
            if (std::string problem = checked->TemplateProblem(source, node); !problem.empty()) {
                // PathOf gives "" for the root, so its own name is used instead.
                const std::string path = node == 0 ? nodes[0].name : PathOf(source, node);
                return path + " (" + component.info->name + "): " + problem;
            }
        }
    }
    return {};
}

}  // namespace game::UITemplateCheck
