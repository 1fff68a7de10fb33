/*
 * Holds the skin list read from content, checks it, and answers lookups by position. A skin's
 * index is its place in m_skins, so reordering the list changes the indexes. The lookups are
 * linear scans that return -1 when nothing matches.
 */
#include "save/manager/SkinCatalog.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

#include <set>

namespace game {

void SkinCatalogEntry::Describe(engine::Fields<SkinCatalogEntry>& f) {
    f("m_name", &SkinCatalogEntry::m_name)("m_category", &SkinCatalogEntry::m_category);
}

void SkinCatalog::Describe(engine::Fields<SkinCatalog>& f) { f("m_skins", &SkinCatalog::m_skins); }

void SkinCatalog::Link(engine::DecodeContext& c) {
    engine::DecodeContext::Scope skins(c, "m_skins");
    std::set<std::string, std::less<>> names;
    bool hasCategory[2] = {false, false};
    for (size_t i = 0; i < m_skins.size(); ++i) {
        engine::DecodeContext::Scope entry(c, i);
        const SkinCatalogEntry& skin = m_skins[i];
        if (skin.m_name.empty()) {
            engine::DecodeContext::Scope name(c, "m_name");
            c.Fail("expected a skin name");
        }
        // insert reports false in its second member when the name is already in the set, so the
        // later of two equal entries is the one reported.
        if (!names.insert(skin.m_name).second) {
            engine::DecodeContext::Scope name(c, "m_name");
            c.Fail("expected a unique skin name, \"" + skin.m_name + "\" is used twice");
        }
        if (skin.m_category != 0 && skin.m_category != 1) {
            engine::DecodeContext::Scope category(c, "m_category");
            c.Fail("expected category 0 (Character) or 1 (Weapon)");
        }
        // The array has two slots, so only a category of 0 or 1 may reach this index.
        hasCategory[skin.m_category] = true;
    }
    // Needs the whole list, so it follows the loop; an empty list fails here too.
    if (!hasCategory[0] || !hasCategory[1]) c.Fail("expected at least one Character and one Weapon skin");
}

int SkinCatalog::GetFirstSkinByCategory(int category) const {
    for (size_t i = 0; i < m_skins.size(); ++i) {
        if (m_skins[i].m_category == category) return static_cast<int>(i);
    }
    return -1;
}

int SkinCatalog::GetSkinIndexByName(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < m_skins.size(); ++i) {
        if (m_skins[i].m_name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns -1 for an index outside the list, so the -1 of a failed lookup can be passed straight
// in.
int SkinCatalog::CategoryOf(int skinIndex) const {
    if (skinIndex < 0 || skinIndex >= SkinCount()) return -1;
    return m_skins[skinIndex].m_category;
}

}  // namespace game
