#pragma once
// The component classes content may name, each with its field table.

#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

struct ComponentInfo {
    std::string name;
    const ComponentType* type;
    const FieldTable* fields;
    void* (*fieldsOf)(Component&);   // the component as the object its field table works on
    const void* (*constFieldsOf)(const Component&);
    // A class with `void Link(DecodeContext&)` checks its designer values as a whole (values that must agree, or
    // that no single field's type can rule out) once a template has set them; null for the others.
    void (*link)(Component&, DecodeContext&) = nullptr;
};

class ComponentRegistry {
public:
    template <class T> void Register(std::string name) {
        static const FieldTable empty;
        ComponentInfo info;
        info.name = std::move(name);
        info.type = &ComponentTypeOf<T>();
        if constexpr (HasDescribe<T>::value) {
            using D = DescribedType<T>;
            info.fields = &FieldTableOf<D>();
            info.fieldsOf = [](Component& c) -> void* { return static_cast<D*>(static_cast<T*>(&c)); };
            info.constFieldsOf = [](const Component& c) -> const void* {
                return static_cast<const D*>(static_cast<const T*>(&c));
            };
        } else {
            info.fields = &empty;
            info.fieldsOf = [](Component& c) -> void* { return &c; };
            info.constFieldsOf = [](const Component& c) -> const void* { return &c; };
        }
        if constexpr (requires(T& t, DecodeContext& c) { t.Link(c); }) {
            info.link = [](Component& c, DecodeContext& context) { static_cast<T&>(c).Link(context); };
        }
        Add(typeid(T), std::move(info));
    }

    const ComponentInfo* Find(std::string_view name) const;
    const ComponentInfo* Of(const Component& component) const;

private:
    void Add(std::type_index type, ComponentInfo info);
    std::vector<std::unique_ptr<ComponentInfo>> m_infos;
    std::unordered_map<std::string, const ComponentInfo*> m_byName;
    std::unordered_map<std::type_index, const ComponentInfo*> m_byType;
};

}  // namespace engine
