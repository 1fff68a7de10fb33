#pragma once
// The save record to and from the bytes of the save file: one object graph rooted in
// Assets.Scripts.Game.SaveData.
//
// Decoding accepts only the record's own classes, member for member (see SaveDataSchema); any other class,
// a missing or extra member, a list whose size does not fit its array, or a graph that would expand to far more
// data than the stream holds (shared objects referred to many times) is an error with the byte offset of the
// record at fault. A null m_settings reads as new Settings, since nothing in the game could use a record
// without them.

#include "save/SaveData.h"
#include "save/nrbf/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace game {

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data);
nrbf::Result<SaveData> DecodeSaveData(std::span<const std::uint8_t> stream);

}  // namespace game
