/*
 * Looks up window entries by name and validates the catalog when content loads. For each entry
 * Link checks the name, the template reference and the layer, then compares it with the entries
 * before it and last has the template itself checked. Along the way it turns the layer's name into
 * the enum value that Layer returns.
 */
#include "ui/framework/UIWindowCatalog.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "ui/framework/UITemplateCheck.h"

namespace game {
namespace {
constexpr size_t kMaxWindows = 256;
constexpr size_t kMaxNameLength = 64;
}  // namespace

void UIWindowCatalogEntry::Describe(engine::Fields<UIWindowCatalogEntry>& f) {
    f("name", &UIWindowCatalogEntry::name)("window", &UIWindowCatalogEntry::window)(
        "layer", &UIWindowCatalogEntry::layer)("unique", &UIWindowCatalogEntry::unique)(
        "lifeTime", &UIWindowCatalogEntry::lifeTime);
}

void UIWindowCatalog::Describe(engine::Fields<UIWindowCatalog>& f) { f("m_windows", &UIWindowCatalog::m_windows); }

const UIWindowCatalogEntry* UIWindowCatalog::Find(const std::string& name) const {
    // Link rejects repeated names, so the first match is the only one. The pointer refers into
    // m_windows and lasts only while that vector is unchanged.
    for (const UIWindowCatalogEntry& entry : m_windows) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

void UIWindowCatalog::Link(engine::DecodeContext& context) {
    engine::DecodeContext::Scope windows(context, "m_windows");
    if (m_windows.size() > kMaxWindows) context.Fail("expected at most " + std::to_string(kMaxWindows) + " windows");
    for (size_t i = 0; i < m_windows.size(); ++i) {
        engine::DecodeContext::Scope at(context, i);
        UIWindowCatalogEntry& entry = m_windows[i];
        // Reads like: window "good" (t/good). The part in brackets is left out when no template is
        // set.
        const std::string label = "window \"" + entry.name + "\"" +
                                  (entry.window ? " (" + entry.window.Name() + ")" : std::string());
        // 64 characters pass and 65 fail. Separators, dots and spaces are refused because the name
        // also serves as a picture's file name.
        if (entry.name.empty() || entry.name.size() > kMaxNameLength ||
            entry.name.find_first_of("/\\. ") != std::string::npos) {
            engine::DecodeContext::Scope field(context, "name");
            context.Fail("expected a short file-safe name of 1 to " + std::to_string(kMaxNameLength) + " characters");
        }
        // Comes before the pair comparison and the template check, which both use the reference.
        // Like the layer lookup below, it relies on Fail not returning.
        if (!entry.window) {
            engine::DecodeContext::Scope field(context, "window");
            context.Fail(label + ": expected a window template");
        }
        const auto layer = engine::EnumFromName<UILayer>(entry.layer);
        if (!layer) {
            engine::DecodeContext::Scope field(context, "layer");
            std::string names;
            for (const auto& [value, name] : engine::EnumNames<UILayer>::values) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            context.Fail(label + ": unknown layer \"" + entry.layer + "\", expected one of: " + names);
        }
        // Until this line runs, Layer returns the default PopupWindow whatever the text says.
        entry.m_layer = *layer;
        // Looking only at earlier entries compares each pair once and puts the error on the later
        // entry.
        for (size_t j = 0; j < i; ++j) {
            const UIWindowCatalogEntry& earlier = m_windows[j];
            if (earlier.name == entry.name) context.Fail(label + ": the name \"" + entry.name + "\" is used twice");
            // Both entries must be unique to clash; a template may appear again if either of the
            // two is not.
            if (entry.unique && earlier.unique && earlier.window.Name() == entry.window.Name()) {
                context.Fail(label + ": the unique window \"" + entry.window.Name() + "\" is listed twice");
            }
        }
        if (std::string problem = UITemplateCheck::Check(*entry.window); !problem.empty()) {
            engine::DecodeContext::Scope field(context, "window");
            context.Fail("window template \"" + entry.window.Name() + "\": " + problem);
        }
    }
}

}  // namespace game
