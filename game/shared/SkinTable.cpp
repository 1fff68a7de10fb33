/*
 * Decodes skin rows from content, checks them and answers lookups by index, name or category.
 * SkinFlags gets its own codec because a row lists several flag names that are combined into one
 * integer. After the rows are decoded, Link must check them, since the lookups rely on its rules,
 * such as unique names and a skin in both categories. The lookups scan the rows in table order and
 * return an index, or -1 when nothing fits.
 */
#include "game/shared/SkinTable.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <bit>
#include <set>

namespace game {
namespace {

// Decode and Encode both work from this table. A flag missing here is refused on reading and left
// out on writing, and the error texts in Decode list the names separately.
constexpr std::pair<SkinFlags, std::string_view> kSkinFlagNames[] = {
    {SkinFlags::BuyWithCoins, "BuyWithCoins"},   {SkinFlags::WatchRV, "WatchRV"},
    {SkinFlags::SpecialPopup1, "SpecialPopup1"}, {SkinFlags::SpecialPopup2, "SpecialPopup2"},
    {SkinFlags::SpecialPopup3, "SpecialPopup3"}};

// The routes a skin is unlocked by besides chests and the random draw; a row may name one at most.
constexpr int32_t kSkinRoutes = Bits(SkinFlags::BuyWithCoins | SkinFlags::WatchRV | kSkinFlagsSpecialPopups);

}  // namespace
}  // namespace game

// Content lists the names of the set bits; a bit set is not one of the enumeration's values.
template <> struct engine::Codec<game::SkinFlags> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, game::SkinFlags& v, DecodeContext& c) {
        if (!j.is_array()) c.Fail("expected a list of flag names (BuyWithCoins, WatchRV, SpecialPopup1..3)");
        // Starts at no flags, so an empty list decodes to None; a name given twice sets the same
        // bit again.
        int32_t bits = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            DecodeContext::Scope s(c, i);
            // An entry that is not a string takes the end pointer directly, as get_ref must not be
            // asked for a string there. It then fails like an unknown name.
            const auto* found = j[i].is_string()
                ? std::find_if(std::begin(game::kSkinFlagNames), std::end(game::kSkinFlagNames),
                               [&](const auto& e) { return e.second == j[i].get_ref<const std::string&>(); })
                : std::end(game::kSkinFlagNames);
            if (found == std::end(game::kSkinFlagNames)) {
                // The code below dereferences found, so it relies on Fail not returning.
                c.Fail("expected one of: BuyWithCoins, WatchRV, SpecialPopup1, SpecialPopup2, SpecialPopup3");
            }
            bits |= game::Bits(found->first);
        }
        v = static_cast<game::SkinFlags>(bits);
    }
    static Json Encode(const game::SkinFlags& v) {
        Json names = Json::array();
        // Names come out in table order, whatever order the content had them in.
        for (const auto& [flag, name] : game::kSkinFlagNames) {
            if (game::Bits(v) & game::Bits(flag)) names.push_back(std::string(name));
        }
        return names;
    }
};

namespace game {

// m_flags uses the codec above, which has to be declared before anything here instantiates it.
void SkinData::Describe(engine::Fields<SkinData>& f) {
    f("m_category", &SkinData::m_category)("m_subCategory", &SkinData::m_subCategory)("m_flags", &SkinData::m_flags)(
        "m_object", &SkinData::m_object)("m_icon", &SkinData::m_icon)("m_name", &SkinData::m_name)(
        "m_costCoins", &SkinData::m_costCoins)("m_requiredCompletedLevelCount",
                                               &SkinData::m_requiredCompletedLevelCount)(
        "m_rvWatchCount", &SkinData::m_rvWatchCount)("m_mesh", &SkinData::m_mesh)("m_material", &SkinData::m_material);
}

// Link accepts a count of 0, which reads as 1 on a WatchRV skin. Without that flag even a count of
// 5 reads as 0.
int SkinData::GetRVWatchCount() const { return HasFlag(SkinFlags::WatchRV) ? std::max(1, m_rvWatchCount) : 0; }

void SkinTable::Describe(engine::Fields<SkinTable>& f) { f("m_dataArray", &SkinTable::m_dataArray); }

void SkinTable::Link(engine::DecodeContext& c) {
    engine::DecodeContext::Scope rows(c, "m_dataArray");
    std::set<std::string, std::less<>> names;
    // Slot 0 is for Character and slot 1 for Weapon.
    bool hasCategory[2] = {false, false};
    for (size_t i = 0; i < m_dataArray.size(); ++i) {
        engine::DecodeContext::Scope row(c, i);
        const SkinData& skin = m_dataArray[i];
        const std::string label = "skin " + std::to_string(i) + " \"" + skin.m_name + "\": ";
        // Opens a scope for the field inside the row's scope, and puts the row's index and name in
        // front of the message.
        const auto fail = [&](std::string_view field, const std::string& expected) {
            engine::DecodeContext::Scope scope(c, field);
            c.Fail(label + expected);
        };
        if (skin.m_name.empty()) fail("m_name", "expected a skin name");
        // GetSkinIndexByName returns the first match, so a second row of the same name could not
        // be reached by it.
        if (!names.insert(skin.m_name).second) fail("m_name", "expected a unique name, it is used twice");
        hasCategory[skin.m_category == SkinCategory::Weapon ? 1 : 0] = true;
        if (skin.m_subCategory < 0) fail("m_subCategory", "expected a sub-category of 0 or more");
        // Counts the route bits: BuyWithCoins with WatchRV is 1 | 4 = 5, two bits, and fails,
        // while no flags at all pass. The cast is needed because std::popcount takes unsigned
        // types only.
        if (std::popcount(static_cast<uint32_t>(Bits(skin.m_flags) & kSkinRoutes)) > 1) {
            fail("m_flags", "expected at most one of BuyWithCoins, WatchRV and a SpecialPopup flag");
        }
        if (skin.HasFlag(SkinFlags::BuyWithCoins) && skin.m_costCoins <= 0) {
            fail("m_costCoins", "expected a price above 0 for a BuyWithCoins skin");
        }
        // Applies to skins without BuyWithCoins too, for which a price of 0 is fine.
        if (skin.m_costCoins < 0) fail("m_costCoins", "expected a price of 0 or more");
        if (skin.m_rvWatchCount < 0) fail("m_rvWatchCount", "expected a watch count of 0 or more");
        if (skin.m_requiredCompletedLevelCount < 0) {
            fail("m_requiredCompletedLevelCount", "expected a level count of 0 or more");
        }
        if (!skin.m_icon) fail("m_icon", "expected an icon sprite");
        // The assets required depend on the category: a character skin may lack m_object, and a
        // weapon skin may lack the mesh and material.
        if (skin.m_category == SkinCategory::Character) {
            if (!skin.m_mesh) fail("m_mesh", "expected the body mesh of a character skin");
            if (!skin.m_material) fail("m_material", "expected the body material of a character skin");
        } else if (!skin.m_object) {
            fail("m_object", "expected the object template of a weapon skin");
        }
    }
    // Runs after the loop because it concerns the whole table; an empty table also ends up here.
    if (!hasCategory[0] || !hasCategory[1]) c.Fail("expected at least one Character and one Weapon skin");
}

int SkinTable::GetSkinIndexByName(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < m_dataArray.size(); ++i) {
        if (m_dataArray[i].m_name == name) return static_cast<int>(i);
    }
    return -1;
}

// Row order decides the answer, so moving rows can change which skin is first as well as the
// indices of others.
int SkinTable::GetFirstSkinByCategory(SkinCategory category) const {
    for (size_t i = 0; i < m_dataArray.size(); ++i) {
        if (m_dataArray[i].m_category == category) return static_cast<int>(i);
    }
    return -1;
}

int SkinTable::CategoryOf(int skinIndex) const {
    // The index is checked first because Get does no bounds check of its own.
    return IsValidIndex(skinIndex) ? static_cast<int>(Get(skinIndex).m_category) : -1;
}

}  // namespace game
