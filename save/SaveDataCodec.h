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
#include "save/nrbf/Writer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace game {

// Encodes records one after another into the same buffers: the game saves through one, so that a save takes
// nothing from the heap once the record has stopped growing.
class SaveDataEncoder {
public:
    SaveDataEncoder();
    // The buffers are no part of the value: a copy starts with its own.
    SaveDataEncoder(const SaveDataEncoder&) : SaveDataEncoder() {}
    SaveDataEncoder& operator=(const SaveDataEncoder&) { return *this; }
    // The bytes stay valid until the next Encode.
    std::span<const std::uint8_t> Encode(const SaveData& data);

private:
    nrbf::Writer m_writer;
};

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data);
nrbf::Result<SaveData> DecodeSaveData(std::span<const std::uint8_t> stream);

}  // namespace game
