#pragma once
// The skin table ("SkinTable" data asset): every skin with its category, sub-category, unlock flags, price,
// required progress and the assets it shows. A skin is identified everywhere by its index in m_dataArray.
//
//   {"data": "SkinTable", "values": {"m_dataArray": [
//     {"m_name": "Woodcutter", "m_category": "Character", "m_flags": [], "m_icon": "ui/skins/woodcutter",
//      "m_mesh": "meshes/skins/woodcutter_body", "m_material": "materials/artkit_hero"},
//     {"m_name": "Axe", "m_category": "Weapon", "m_flags": ["BuyWithCoins"], "m_costCoins": 300,
//      "m_object": "templates/skins/weapon_axe", "m_icon": "ui/skins/axe"}]}}
//
// Loading checks every row (the error names the row's index and skin): names unique and not empty, a category
// by name (Character, Weapon), at most one unlock route among coins, rewarded watches and one special popup, a price for coin
// skins, and the assets the skin shows (a character skin its body mesh, material and icon; a weapon skin its
// object template and icon). Both categories need a skin, since a new record equips the first of each.

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct DecodeContext;
struct Material;
class Mesh;
struct Sprite;
class Template;
}  // namespace engine

namespace game {

enum class SkinCategory : int32_t { Character = 0, Weapon = 1, Count = 2 };

// A bit set; content lists the names of the bits that are set (["BuyWithCoins"]).
enum class SkinFlags : int32_t {
    None = 0,
    BuyWithCoins = 1,
    WatchRV = 4,
    SpecialPopup1 = 8,
    SpecialPopup2 = 16,
    SpecialPopup3 = 32,
};
constexpr SkinFlags operator|(SkinFlags a, SkinFlags b) {
    return static_cast<SkinFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr int32_t Bits(SkinFlags f) { return static_cast<int32_t>(f); }
inline constexpr SkinFlags kSkinFlagsSpecialPopups =
    SkinFlags::SpecialPopup1 | SkinFlags::SpecialPopup2 | SkinFlags::SpecialPopup3;

struct SkinData {
    static void Describe(engine::Fields<SkinData>& f);
    SkinCategory m_category = SkinCategory::Character;
    int m_subCategory = 0;                              // within the category; 0 when it has none
    SkinFlags m_flags = SkinFlags::None;
    engine::AssetRef<engine::Template> m_object;        // root carries a SkinObjectBase: the weapon, previews
    engine::AssetRef<engine::Sprite> m_icon;            // lists, popups, equipped-skin images
    std::string m_name;                                 // the key popups, hats and weapon objects use
    int64_t m_costCoins = 0;                            // coins (gold)
    int m_requiredCompletedLevelCount = 0;              // 0: no requirement
    int m_rvWatchCount = 0;                             // rewarded ads to watch for a WatchRV skin
    engine::AssetRef<engine::Mesh> m_mesh;              // the character's body, character skins
    engine::AssetRef<engine::Material> m_material;      // the character's body, character skins

    // True when any bit of `flag` is set.
    bool HasFlag(SkinFlags flag) const { return (Bits(m_flags) & Bits(flag)) != 0; }
    // 0 without WatchRV, else at least 1.
    int GetRVWatchCount() const;
};

struct SkinTable {
    static void Describe(engine::Fields<SkinTable>& f);
    std::vector<SkinData> m_dataArray;

    void Link(engine::DecodeContext& context);

    int SkinCount() const { return static_cast<int>(m_dataArray.size()); }
    bool IsValidIndex(int skinIndex) const { return skinIndex >= 0 && skinIndex < SkinCount(); }
    const SkinData& Get(int skinIndex) const { return m_dataArray[static_cast<size_t>(skinIndex)]; }
    // -1 for an empty name or no match; names compare exactly.
    int GetSkinIndexByName(std::string_view name) const;
    int GetFirstSkinByCategory(SkinCategory category) const;   // -1 when the category has none
    int GetFirstSkinByCategory(int category) const { return GetFirstSkinByCategory(static_cast<SkinCategory>(category)); }
    int CategoryOf(int skinIndex) const;   // -1 for an index outside the table
};

}  // namespace game

template <> struct engine::EnumNames<game::SkinCategory> {
    static constexpr std::pair<game::SkinCategory, std::string_view> values[] = {
        {game::SkinCategory::Character, "Character"}, {game::SkinCategory::Weapon, "Weapon"}};
};
