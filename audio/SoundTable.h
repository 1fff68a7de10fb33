#pragma once
// The designer's table of sound effects and music by id. Loaded as a data asset:
//   {"data": "SoundTable", "values": {"m_dataArray": [{"m_ID": "cut_wood", "m_clip": "audio/clips/cut_wood"}]}}
// Every entry is checked when the content loads (an error names the entry), and the ids are indexed by hash
// with the id itself compared on every hit, so two ids whose hashes collide still find their own entries.

#include "audio/SoundData.h"
#include "engine/content/FieldsFwd.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class SoundTable {
public:
    static void Describe(engine::Fields<SoundTable>& f);
    std::vector<SoundData> m_dataArray;

    // Content: checks every entry (an id in lower snake case, unique; a clip with sound; volumes in range), then
    // indexes the ids.
    void Link(engine::DecodeContext& context);
    // Tables built in code: indexes the ids of entries that are already valid.
    void Index();

    // The entry with this id, or none (also for an empty id).
    const SoundData* GetById(std::string_view id) const;
    int IndexOf(std::string_view id) const;   // -1 when there is none

    // 32-bit FNV-1a: only the first test of a lookup.
    static uint32_t HashId(std::string_view id);

private:
    struct Slot {
        uint32_t hash;
        uint32_t entry;
    };
    std::vector<Slot> m_index;   // sorted by hash, entries of one hash in table order
};

}  // namespace game
