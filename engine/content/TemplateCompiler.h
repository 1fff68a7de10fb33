#pragma once
// Turns the JSON of one template file into a Template: builds its node list, flattens nested template instances
// with their overrides, decodes component values into prototypes and binds object references by path.

#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TemplateCompiler {
public:
    TemplateCompiler(ContentLibrary& library, std::string name, std::string file);
    std::shared_ptr<Template> Compile(const Json& root);   // throws ContentError

private:
    struct PendingRef {
        ObjectRefRequest request;
        std::string jsonPath;
        int target;   // index into the template's targets, filled when bound
    };

    int BuildNode(const Json& j, int parent);
    int EmbedTemplate(const Template& inner, int parent);
    void ApplyObjectFields(const Json& j, TemplateNode& node, bool isInstance);
    void AddComponents(const Json& list, int node);
    void ApplyOverrides(const Json& list, int root);
    TemplateComponent& FindComponent(int node, const std::string& type, int index);
    void LinkComponent(TemplateComponent& component, const std::string& objectName);
    int FindNode(int from, const std::string& path) const;
    void BindReferences();

    ContentLibrary& m_library;
    DecodeContext m_context;
    std::shared_ptr<Template> m_template;
    std::vector<PendingRef> m_pending;
    int m_depth = 0;
    static constexpr int kMaxDepth = 64;   // object nesting; deeper trees are not content a designer writes
};

}  // namespace engine
