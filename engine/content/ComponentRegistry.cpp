/*
 * Keeps one record per component class and indexes it twice, by content name and by C++ type, so
 * both lookups return the same pointer or null.
 */
#include "engine/content/ComponentRegistry.h"

#include <cassert>

namespace engine {

void ComponentRegistry::Add(std::type_index type, ComponentInfo info) {
    if (auto it = m_byType.find(type); it != m_byType.end()) return;   // registering twice is harmless
    assert(!m_byName.count(info.name) && "two component classes share a name");
    // Each record has its own allocation, so the pointers in both maps stay valid when the vector
    // grows.
    m_infos.push_back(std::make_unique<ComponentInfo>(std::move(info)));
    const ComponentInfo* stored = m_infos.back().get();
    m_byName.emplace(stored->name, stored);
    m_byType.emplace(type, stored);
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const ComponentInfo* ComponentRegistry::Of(const Component& component) const {
    auto it = m_byType.find(typeid(component));
    return it == m_byType.end() ? nullptr : it->second;
}

}  // namespace engine
