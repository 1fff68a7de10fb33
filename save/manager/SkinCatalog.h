#pragma once
// The skin names and categories as a data asset ("SkinCatalog"): the save manager's source of skin facts until the
// skin table of the skin system takes its place.
//
//   {"data": "SkinCatalog", "values": {"m_skins": [{"m_name": "Woodcutter", "m_category": 0}, ...]}}

#include "engine/content/FieldsFwd.h"
#include "save/manager/ISkinCatalog.h"

#include <string>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

struct SkinCatalogEntry {
    static void Describe(engine::Fields<SkinCatalogEntry>& f);
    std::string m_name;
    int m_category = 0;   // 0 Character, 1 Weapon
};

struct SkinCatalog final : ISkinCatalog {
    static void Describe(engine::Fields<SkinCatalog>& f);
    std::vector<SkinCatalogEntry> m_skins;

    // Content check: names are unique and not empty, categories are 0 or 1, each category has a skin.
    void Link(engine::DecodeContext& context);

    int SkinCount() const override { return static_cast<int>(m_skins.size()); }
    int GetFirstSkinByCategory(int category) const override;
    int GetSkinIndexByName(std::string_view name) const override;
    int CategoryOf(int skinIndex) const override;
};

}  // namespace game
