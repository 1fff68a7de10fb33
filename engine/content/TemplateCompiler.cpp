/*
 * Builds the flat node list in two phases. BuildNode walks the JSON tree and appends nodes, while
 * EmbedTemplate copies a nested instance in, to be changed afterwards by the instance's own keys.
 * Decoding component values turns an object reference into a placeholder id and an entry in
 * m_pending; once the whole tree exists, BindReferences resolves those paths to node and component
 * indices. Failures go through m_context, whose scopes keep track of the JSON path, and leave
 * Compile as a ContentError, so a half-built template is not returned.
 */
#include "engine/content/TemplateCompiler.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::string_view kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                            "components", "children", "template", "overrides"};
constexpr std::string_view kOverrideKeys[] = {"path", "name", "tag", "layer", "active", "position", "rotation",
                                              "scale", "component", "index", "values"};

// Turns a misspelled key into an error instead of ignoring it. The scope adds the key to the path
// before Fail, so the message points at the key itself.
template <size_t N> void CheckKeys(const Json& j, const std::string_view (&allowed)[N], DecodeContext& c) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed)) {
            DecodeContext::Scope s(c, key);
            c.Fail("unknown key");
        }
    }
}

}  // namespace

TemplateCompiler::TemplateCompiler(ContentLibrary& library, std::string name, std::string file)
    : m_library(library), m_template(std::make_shared<Template>()) {
    m_template->m_name = std::move(name);
    m_context.file = std::move(file);
    m_context.library = &library;
    // A reference may name an object that is not built yet, so decoding only reserves a target and
    // returns a placeholder whose generation is the target's index plus one: the third request
    // gets index 2 and generation 3, and generation 0 stands for no target. The lambda holds
    // `this`, so the compiler must stay at one address while it decodes.
    m_context.requestRef = [this](const ObjectRefRequest& request, const std::string& jsonPath) {
        const int target = static_cast<int>(m_template->m_targets.size());
        m_template->m_targets.push_back({});
        m_pending.push_back({request, jsonPath, target});
        return ObjectId{0, static_cast<uint32_t>(target + 1)};
    };
}

std::shared_ptr<Template> TemplateCompiler::Compile(const Json& root) {
    DecodeContext::Scope s(m_context, "object");
    if (!root.is_object()) m_context.Fail("expected an object");
    BuildNode(root, -1);
    // Has to wait for the full tree: a component on the root may refer to a child that comes later
    // in the JSON.
    BindReferences();
    return m_template;
}

// Returns an index rather than a reference, because children and embedded templates grow m_nodes
// and may reallocate it.
int TemplateCompiler::BuildNode(const Json& j, int parent) {
    DecodeContext& c = m_context;
    if (!j.is_object()) c.Fail("expected an object");
    // The root is level 1, so 64 levels pass and the 65th fails. Leave lowers the count when a
    // node is done, so siblings do not add up, and an embedded template counts as one level here
    // however deep it is.
    if (++m_depth > kMaxDepth) c.Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    CheckKeys(j, kObjectKeys, c);

    int index;
    const bool isInstance = j.contains("template");
    if (isInstance) {
        DecodeContext::Scope s(c, "template");
        if (!j["template"].is_string()) c.Fail("expected a template name");
        const auto inner = std::static_pointer_cast<const Template>(
            m_library.Resolve(typeid(Template), j["template"].get<std::string>(), c));
        index = EmbedTemplate(*inner, parent);
    } else {
        index = static_cast<int>(m_template->m_nodes.size());
        m_template->m_nodes.emplace_back();
        m_template->m_nodes[index].parent = parent;
    }
    // Order matters from here on: the name is set first so that component errors can quote it, and
    // overrides come last so that their paths also reach components and children this instance
    // adds.
    ApplyObjectFields(j, m_template->m_nodes[index], isInstance);
    if (j.contains("components")) {
        DecodeContext::Scope s(c, "components");
        AddComponents(j["components"], index);
    }
    if (j.contains("children")) {
        DecodeContext::Scope s(c, "children");
        if (!j["children"].is_array()) c.Fail("expected a list of objects");
        for (size_t i = 0; i < j["children"].size(); ++i) {
            DecodeContext::Scope child(c, i);
            BuildNode(j["children"][i], index);
        }
    }
    if (j.contains("overrides")) {
        DecodeContext::Scope s(c, "overrides");
        if (!isInstance) c.Fail("overrides are only allowed on a template instance");
        ApplyOverrides(j["overrides"], index);
    }
    return index;
}

// Copies the inner template's nodes in; its prototypes are cloned and its references moved to our targets.
int TemplateCompiler::EmbedTemplate(const Template& inner, int parent) {
    auto& nodes = m_template->m_nodes;
    auto& targets = m_template->m_targets;
    const int nodeOffset = static_cast<int>(nodes.size());
    const uint32_t targetOffset = static_cast<uint32_t>(targets.size());
    // Inner targets are already bound, so they are shifted and never enter m_pending. With 4 nodes
    // present, inner node 2 becomes node 6. The component index stays valid because components
    // added to the instance go behind the embedded ones.
    for (const TemplateRefTarget& t : inner.Targets()) targets.push_back({t.node + nodeOffset, t.component});
    // Adding the offset preserves the plus-one scheme: with 3 targets present, inner target 0 has
    // generation 1, which becomes 4 and so means target 3.
    const RefRemap remap = [targetOffset](ObjectId id) { return ObjectId{0, id.generation + targetOffset}; };

    for (const TemplateNode& source : inner.Nodes()) {
        TemplateNode node = source;
        node.parent = source.parent < 0 ? parent : source.parent + nodeOffset;
        for (TemplateComponent& component : node.components) {
            // Copying the node copied only the shared pointer. Without a clone, an override would
            // write into the inner template's own prototype and change its other uses.
            std::shared_ptr<Component> clone = component.info->type->create();
            component.info->fields->CopyAll(component.info->constFieldsOf(*component.prototype),
                                            component.info->fieldsOf(*clone));
            component.info->fields->RemapAll(component.info->fieldsOf(*clone), remap);
            component.prototype = std::move(clone);
        }
        nodes.push_back(std::move(node));
    }
    // The inner root is its node 0, so the offset is also the index of the instance's root.
    return nodeOffset;
}

// Writes only the keys that are present: a new node keeps its defaults for the rest, an instance
// keeps the embedded values. Overrides pass isInstance as true, which makes the name optional.
void TemplateCompiler::ApplyObjectFields(const Json& j, TemplateNode& node, bool isInstance) {
    DecodeContext& c = m_context;
    if (j.contains("name")) {
        DecodeContext::Scope s(c, "name");
        Codec<std::string>::Decode(j["name"], node.name, c);
    } else if (!isInstance) {
        c.Fail("an object needs a \"name\"");
    }
    if (j.contains("tag")) {
        DecodeContext::Scope s(c, "tag");
        Codec<Tag>::Decode(j["tag"], node.tag, c);
    }
    if (j.contains("layer")) {
        DecodeContext::Scope s(c, "layer");
        if (!j["layer"].is_string()) c.Fail("expected a layer name");
        node.layer = Layers::NameToLayer(j["layer"].get<std::string>());
        if (node.layer < 0) c.Fail("unknown layer \"" + j["layer"].get<std::string>() + "\"");
    }
    if (j.contains("active")) {
        DecodeContext::Scope s(c, "active");
        Codec<bool>::Decode(j["active"], node.active, c);
    }
    if (j.contains("position")) {
        DecodeContext::Scope s(c, "position");
        Codec<Vector3>::Decode(j["position"], node.position, c);
    }
    if (j.contains("rotation")) {
        DecodeContext::Scope s(c, "rotation");
        Codec<Quaternion>::Decode(j["rotation"], node.rotation, c);
    }
    if (j.contains("scale")) {
        DecodeContext::Scope s(c, "scale");
        Codec<Vector3>::Decode(j["scale"], node.scale, c);
    }
}

void TemplateCompiler::AddComponents(const Json& list, int node) {
    DecodeContext& c = m_context;
    if (!list.is_array()) c.Fail("expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        DecodeContext::Scope s(c, i);
        const Json& j = list[i];
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            c.Fail("expected a component {\"type\": \"<class>\", ...}");
        }
        const ComponentInfo* info = m_library.Components().Find(j["type"].get<std::string>());
        if (!info) {
            DecodeContext::Scope t(c, "type");
            c.Fail("unknown component type \"" + j["type"].get<std::string>() + "\"");
        }
        TemplateComponent component{info, info->type->create()};
        // Fields missing from the JSON keep what create() gave them. Linking follows decoding
        // because it compares finished values with each other.
        info->fields->DecodeObject(j, info->fieldsOf(*component.prototype), c, {"type"});
        LinkComponent(component, m_template->m_nodes[node].name);
        m_template->m_nodes[node].components.push_back(std::move(component));
    }
}

// Entries apply in list order to the tree as it then stands: once one renames "Trunk" to "Stem",
// later paths must say "Stem". Without a path the entry changes the instance's root.
void TemplateCompiler::ApplyOverrides(const Json& list, int root) {
    DecodeContext& c = m_context;
    if (!list.is_array()) c.Fail("expected a list of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
        DecodeContext::Scope s(c, i);
        const Json& j = list[i];
        if (!j.is_object()) c.Fail("expected an override object");
        CheckKeys(j, kOverrideKeys, c);
        std::string path;
        if (j.contains("path")) {
            DecodeContext::Scope p(c, "path");
            Codec<std::string>::Decode(j["path"], path, c);
        }
        const int node = FindNode(root, path);
        if (node < 0) {
            DecodeContext::Scope p(c, "path");
            c.Fail("no object \"" + path + "\" in the template");
        }
        ApplyObjectFields(j, m_template->m_nodes[node], true);
        if (j.contains("values")) {
            if (!j.contains("component") || !j["component"].is_string()) c.Fail("\"values\" need a \"component\" type");
            int index = 0;
            if (j.contains("index")) {
                DecodeContext::Scope p(c, "index");
                Codec<int>::Decode(j["index"], index, c);
            }
            TemplateComponent& component = FindComponent(node, j["component"].get<std::string>(), index);
            DecodeContext::Scope v(c, "values");
            component.info->fields->DecodeObject(j["values"], component.info->fieldsOf(*component.prototype), c);
            // The values were decoded over the existing prototype, so a new one can clash with one
            // that was kept; hence the second check.
            LinkComponent(component, m_template->m_nodes[node].name);
        }
    }
}

// The component's own check of its values; its complaint names the object, as designers know it by name.
void TemplateCompiler::LinkComponent(TemplateComponent& component, const std::string& objectName) {
    if (!component.info->link) return;
    try {
        component.info->link(*component.prototype, m_context);
    } catch (const ContentError& error) {
        // Keeps the file and path and adds the object's name to the text only.
        throw ContentError(error.file, error.path, "object \"" + objectName + "\": " + error.expected);
    }
}

// `index` counts components of this type alone, from 0: among Probe, Gauge, Probe, index 1 of
// Probe is the third. The returned reference holds until a component is added to the node.
TemplateComponent& TemplateCompiler::FindComponent(int node, const std::string& type, int index) {
    int seen = 0;
    for (TemplateComponent& component : m_template->m_nodes[node].components) {
        if (component.info->name == type && seen++ == index) return component;
    }
    DecodeContext::Scope s(m_context, "component");
    m_context.Fail("the object has no component \"" + type + "\" number " + std::to_string(index));
}

// Walks down one name at a time and returns -1 when a part has no match. Empty parts and "." are
// skipped, so "" gives `from` itself. Among siblings of the same name the first wins.
int TemplateCompiler::FindNode(int from, const std::string& path) const {
    const auto& nodes = m_template->m_nodes;
    int current = from;
    size_t start = 0;
    while (start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        if (part.empty() || part == ".") continue;
        int found = -1;
        // Children are stored after their parent, so the search can begin just behind it.
        for (int i = current + 1; i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[i].parent == current && nodes[i].name == part) {
                found = i;
                break;
            }
        }
        if (found < 0) return -1;
        current = found;
    }
    return current;
}

void TemplateCompiler::BindReferences() {
    for (const PendingRef& ref : m_pending) {
        // The scopes of decoding have closed by now, so the recorded path is put back for any
        // error to point at the reference.
        m_context.path = ref.jsonPath;
        const int node = FindNode(0, ref.request.path);
        if (node < 0) m_context.Fail("the reference \"" + ref.request.path + "\" names no object of the template");
        TemplateRefTarget& target = m_template->m_targets[ref.target];
        target.node = node;
        // Leaves the component at -1, which marks a target that is the object itself.
        if (ref.request.wantsGameObject) continue;
        const auto& components = m_template->m_nodes[node].components;
        for (size_t i = 0; i < components.size(); ++i) {
            const bool nameFits = ref.request.componentType.empty() || components[i].info->name == ref.request.componentType;
            // Takes the first component that fits; an empty componentType leaves the choice to
            // accepts() alone.
            if (nameFits && ref.request.accepts(*components[i].prototype)) {
                target.component = static_cast<int>(i);
                break;
            }
        }
        if (target.component < 0) {
            m_context.Fail("the object \"" + ref.request.path + "\" has no component of the referenced type" +
                           (ref.request.componentType.empty() ? "" : " \"" + ref.request.componentType + "\""));
        }
    }
    m_context.path.clear();
}

size_t Template::ComponentCount() const {
    size_t n = 0;
    for (const TemplateNode& node : m_nodes) n += node.components.size();
    return n;
}

}  // namespace engine
