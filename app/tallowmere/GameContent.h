#pragma once
// What the game adds to the engine's content library: its component classes and data types, and where the
// shipped content lives.

#include "engine/content/ContentLibrary.h"

#include <filesystem>

namespace game {

void RegisterGameContent(engine::ContentLibrary& content);
std::filesystem::path ShippedContentFolder();

}  // namespace game
