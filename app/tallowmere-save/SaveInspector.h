#pragma once
// The save inspector: looks into a save file with the game's own reader, or writes the file of a new install.

#include "save/SaveData.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace game {

// Runs one command (the arguments after the program name) and returns the exit status: 0 done, 1 the file is
// bad or could not be written, 2 the command line is wrong.
int RunSaveInspector(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The record as JSON, members in file order: absent references are null, lists are arrays, enumerations are
// their names (or numbers, for values without one).
std::string SaveDataToJson(const SaveData& data);

}  // namespace game
