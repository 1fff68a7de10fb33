#pragma once
// An object template compiled from content: a flat list of nodes (parents before children), each with its
// prototype components holding the designer values, and the targets its object references point at.
// Nested template instances are already flattened into it.

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Math.h"
#include "engine/scene/Tags.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TemplateComponent {
    const ComponentInfo* info = nullptr;
    std::shared_ptr<Component> prototype;   // never attached to a world
};

struct TemplateNode {
    std::string name;
    int parent = -1;
    Tag tag;
    int layer = 0;
    bool active = true;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f};
    std::vector<TemplateComponent> components;
};

// What a placeholder reference points at: an object (component -1) or one of its components.
struct TemplateRefTarget {
    int node = 0;
    int component = -1;
};

class Template {
public:
    const std::string& Name() const { return m_name; }
    const std::vector<TemplateNode>& Nodes() const { return m_nodes; }
    const std::vector<TemplateRefTarget>& Targets() const { return m_targets; }
    size_t ComponentCount() const;

private:
    friend class TemplateCompiler;
    std::string m_name;
    std::vector<TemplateNode> m_nodes;
    std::vector<TemplateRefTarget> m_targets;
};

}  // namespace engine
