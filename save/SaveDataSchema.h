#pragma once
// The save record's classes as the file declares them: full names, members, member types. The writer writes
// these layouts and the reader accepts only these, so this is the one place the file's shape is stated.

#include "save/nrbf/ClassDecl.h"

#include <string_view>

namespace game::schema {

// The code library named in the file's library record.
inline constexpr std::string_view kLibraryName = "Tallowmere, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

extern const nrbf::ClassDecl kSaveData;
extern const nrbf::ClassDecl kSettings;
extern const nrbf::ClassDecl kConstructionSaveData;
extern const nrbf::ClassDecl kLootMinerSaveData;
extern const nrbf::ClassDecl kBuildingSaveData;
extern const nrbf::ClassDecl kBuffData;
extern const nrbf::ClassDecl kPetSaveData;
extern const nrbf::ClassDecl kPetSaveState;

// The standard generic list of each element type the record uses: members _items, _size, _version.
extern const nrbf::ClassDecl kIntList;
extern const nrbf::ClassDecl kStringList;
extern const nrbf::ClassDecl kConstructionList;
extern const nrbf::ClassDecl kLootMinerList;
extern const nrbf::ClassDecl kBuildingList;
extern const nrbf::ClassDecl kBuffList;
extern const nrbf::ClassDecl kPetList;

}  // namespace game::schema
