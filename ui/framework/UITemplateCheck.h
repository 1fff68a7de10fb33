#pragma once
// Checks of interface templates made once, when content loads (the window catalog) or when the window manager
// first opens a template: components say which of their references must be set, so a broken window is reported
// by name instead of failing when a player opens it.

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {
class Template;
struct TemplateNode;
}

namespace game {

// Implemented by components whose template values can be wrong in ways the field codecs cannot see.
class IUITemplateCheck {
public:
    virtual ~IUITemplateCheck() = default;
    // Called on the template's prototype of the component; "" when it is fine, else what is wrong.
    virtual std::string TemplateProblem(const engine::Template& source, int node) const = 0;
};

namespace UITemplateCheck {

// "" when the template can be opened as an interface element, else the first problem found, prefixed with the
// object's path ("Panel/Accept: m_button is not set").
std::string Check(const engine::Template& source);

// Helpers for TemplateProblem implementations.
// True when a reference field of a prototype was given a value in content (a placeholder not yet bound).
template <class R> bool IsSet(const R& ref) {
    const auto id = ref.Id();
    return id.slot1 != 0 || id.generation != 0;
}
// The prototype of the first component of type T on a node of the template, or null.
template <class T> const T* FindOnNode(const engine::Template& source, int node);
// "<name> is not set" for the first reference that is not, else "".
std::string FirstUnset(std::initializer_list<std::pair<const char*, bool>> required);
// The path of a node from the template root ("" for the root).
std::string PathOf(const engine::Template& source, int node);

}  // namespace UITemplateCheck
}  // namespace game

#include "engine/content/Template.h"

template <class T> const T* game::UITemplateCheck::FindOnNode(const engine::Template& source, int node) {
    if (node < 0 || node >= static_cast<int>(source.Nodes().size())) return nullptr;
    for (const engine::TemplateComponent& component : source.Nodes()[node].components) {
        if (const T* found = dynamic_cast<const T*>(component.prototype.get())) return found;
    }
    return nullptr;
}
