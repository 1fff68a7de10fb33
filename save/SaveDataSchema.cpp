/*
 * Spells out, as compile-time tables, the class names and member lists that the save file
 * declares. Small helper functions build the member entries, and macros join string literals into
 * the long qualified type names. Member tables come first and stay private to this source; the
 * class declarations at the end point at them and are what the rest of the program sees. A list
 * member and the declaration of that list use the same name constant, so the two cannot drift
 * apart.
 */
#include "save/SaveDataSchema.h"

namespace game::schema {
namespace {

using nrbf::BinaryType;
using nrbf::MemberDecl;
using nrbf::PrimitiveType;

// The helpers fill MemberDecl by position: name, kind, primitive type, class name. Trailing fields
// that do not apply are left to their defaults.
constexpr MemberDecl Primitive(std::string_view name, PrimitiveType type) {
    return {name, BinaryType::Primitive, type};
}
constexpr MemberDecl Int(std::string_view name) { return Primitive(name, PrimitiveType::Int32); }
constexpr MemberDecl Bool(std::string_view name) { return Primitive(name, PrimitiveType::Boolean); }
constexpr MemberDecl String(std::string_view name) { return {name, BinaryType::String}; }
// A member holding an object of one of our classes (or an array of them: the class name ends in "[]").
constexpr MemberDecl Class(std::string_view name, std::string_view className) {
    // PrimitiveType::None only holds the third position so that the class name lands in the
    // fourth.
    return {name, BinaryType::Class, PrimitiveType::None, className};
}
// A member holding a standard list.
constexpr MemberDecl List(std::string_view name, std::string_view listName) {
    // SystemClass marks a type of the standard library, whereas Class is used for the game's own
    // types.
    return {name, BinaryType::SystemClass, PrimitiveType::None, listName};
}

// These are macros because adjacent string literals join at compile time, which string_view
// constants cannot do. The arguments must therefore be literals themselves.
#define SYSTEM_QUALIFIED(type) type ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
#define GAME_CLASS(name) "Assets.Scripts.Game." name
#define GAME_QUALIFIED(name) GAME_CLASS(name) ", Tallowmere, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
// The 1 after the backquote is the number of type arguments. The outer brackets enclose the
// argument list and the inner ones a single argument, whose qualified name contains commas of its
// own.
#define LIST_OF(qualified) "System.Collections.Generic.List`1[[" qualified "]]"

constexpr std::string_view kIntListName = LIST_OF(SYSTEM_QUALIFIED("System.Int32"));
constexpr std::string_view kStringListName = LIST_OF(SYSTEM_QUALIFIED("System.String"));
constexpr std::string_view kConstructionListName = LIST_OF(GAME_QUALIFIED("ConstructionSaveData"));
constexpr std::string_view kLootMinerListName = LIST_OF(GAME_QUALIFIED("LootMinerSaveData"));
constexpr std::string_view kBuildingListName = LIST_OF(GAME_QUALIFIED("BuildingSaveData"));
constexpr std::string_view kBuffListName = LIST_OF(GAME_QUALIFIED("BuffData"));
constexpr std::string_view kPetListName = LIST_OF(GAME_QUALIFIED("PetSaveData"));

// The library name is written twice, in GAME_QUALIFIED and in kLibraryName. This stops the build
// if only one of them is changed.
static_assert(std::string_view(GAME_QUALIFIED("X")).ends_with(kLibraryName));

// The format stores an object's values in the order of its declared members, so moving, adding or
// removing an entry changes the layout of the file.
constexpr MemberDecl kSaveDataMembers[] = {
    Int("m_levelIndex"),
    Int("m_numCompletedLevels"),
    Class("m_settings", GAME_CLASS("Settings")),
    Bool("m_hasSeenPrivacyPolicy"),
    Bool("m_hasConsentAnalytics"),
    Bool("m_hasConsentAdvertising"),
    List("m_lootTypeCounts", kIntListName),
    List("m_lootTypeStack", kIntListName),
    List("m_constructions", kConstructionListName),
    List("m_lootMiners", kLootMinerListName),
    List("m_buildings", kBuildingListName),
    Primitive("m_timeLastSave", PrimitiveType::Int64),
    Primitive("m_totalPlayTime", PrimitiveType::Single),
    Bool("m_hasSeenReviewPrompt"),
    List("m_buffs", kBuffListName),
    List("m_unlockSkinIndices", kIntListName),
    List("m_equippedSkins", kIntListName),
    List("m_rvWatchCounts", kIntListName),
    Int("m_playerLevel"),
    List("m_statLevels", kIntListName),
    Int("m_lastPeacefulLevelIndex"),
    Int("m_dungeonLevelIndex"),
    Int("m_dungeonLevelCount"),
    List("m_pets", kPetListName),
    Int("m_playerExp"),
    Int("m_gameplayStartCount"),
    List("m_lootTypesVisible", kIntListName),
    List("m_skinPopupsSeen", kStringListName),
};

constexpr MemberDecl kSettingsMembers[] = {
    Bool("sfxOn"),
    Bool("musicOn"),
    Bool("vibration"),
    Int("graphicsQuality"),
};

constexpr MemberDecl kConstructionMembers[] = {
    String("id"),
    List("progressCounts", kIntListName),
    Int("upgradeLevel"),
};

constexpr MemberDecl kLootMinerMembers[] = {
    String("id"),
    Int("upgradeLevel"),
    Int("farmCount"),
};

constexpr MemberDecl kBuildingMembers[] = {
    String("id"),
    Int("upgradeLevel"),
};

constexpr MemberDecl kBuffMembers[] = {
    Primitive("value", PrimitiveType::Single),
    Primitive("timeLeft", PrimitiveType::Single),
};

constexpr MemberDecl kPetMembers[] = {
    String("id"),
    Class("state", GAME_CLASS("PetSaveState")),
};

// An enumeration is stored as an object of its own type holding its number.
constexpr MemberDecl kPetStateMembers[] = {
    Int("value__"),
};

// _size tells how many entries of _items are in use; the array may be longer. The element type
// decides the kind of _items: primitive array here, string array or class array below.
constexpr MemberDecl kIntListMembers[] = {
    {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
    Int("_size"),
    Int("_version"),
};

constexpr MemberDecl kStringListMembers[] = {
    {"_items", BinaryType::StringArray},
    Int("_size"),
    Int("_version"),
};

// Takes the bare class name; the literal "[]" joined to it turns it into the name of the array
// type.
#define CLASS_LIST_MEMBERS(name) {Class("_items", GAME_CLASS(name) "[]"), Int("_size"), Int("_version")}
constexpr MemberDecl kConstructionListMembers[] = CLASS_LIST_MEMBERS("ConstructionSaveData");
constexpr MemberDecl kLootMinerListMembers[] = CLASS_LIST_MEMBERS("LootMinerSaveData");
constexpr MemberDecl kBuildingListMembers[] = CLASS_LIST_MEMBERS("BuildingSaveData");
constexpr MemberDecl kBuffListMembers[] = CLASS_LIST_MEMBERS("BuffData");
constexpr MemberDecl kPetListMembers[] = CLASS_LIST_MEMBERS("PetSaveData");

}  // namespace

// A constexpr variable at namespace scope is normally visible only in its own source. These can be
// used elsewhere because the header has already declared them extern.
constexpr nrbf::ClassDecl kSaveData {GAME_CLASS("SaveData"), false, kSaveDataMembers};
constexpr nrbf::ClassDecl kSettings {GAME_CLASS("Settings"), false, kSettingsMembers};
constexpr nrbf::ClassDecl kConstructionSaveData {GAME_CLASS("ConstructionSaveData"), false, kConstructionMembers};
constexpr nrbf::ClassDecl kLootMinerSaveData {GAME_CLASS("LootMinerSaveData"), false, kLootMinerMembers};
constexpr nrbf::ClassDecl kBuildingSaveData {GAME_CLASS("BuildingSaveData"), false, kBuildingMembers};
constexpr nrbf::ClassDecl kBuffData {GAME_CLASS("BuffData"), false, kBuffMembers};
constexpr nrbf::ClassDecl kPetSaveData {GAME_CLASS("PetSaveData"), false, kPetMembers};
constexpr nrbf::ClassDecl kPetSaveState {GAME_CLASS("PetSaveState"), false, kPetStateMembers};

// The second field is true for the standard lists and false for the game's own classes above.
constexpr nrbf::ClassDecl kIntList {kIntListName, true, kIntListMembers};
constexpr nrbf::ClassDecl kStringList {kStringListName, true, kStringListMembers};
constexpr nrbf::ClassDecl kConstructionList {kConstructionListName, true, kConstructionListMembers};
constexpr nrbf::ClassDecl kLootMinerList {kLootMinerListName, true, kLootMinerListMembers};
constexpr nrbf::ClassDecl kBuildingList {kBuildingListName, true, kBuildingListMembers};
constexpr nrbf::ClassDecl kBuffList {kBuffListName, true, kBuffListMembers};
constexpr nrbf::ClassDecl kPetList {kPetListName, true, kPetListMembers};

}  // namespace game::schema
