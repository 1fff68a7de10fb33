/*
 * Checks the designer's entries and finds them by id through an index of hash and position pairs
 * sorted by hash. Link() validates each entry, then calls Index() and uses the sorted result to
 * spot duplicate ids; a lookup hashes the id, searches the index and compares the strings. The
 * index holds positions in m_dataArray, so Index() has to run again after entries are added,
 * removed, reordered or renamed.
 */
#include "audio/SoundTable.h"

#include "engine/content/Fields.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {
constexpr float kMaxPitchVariation = 0.5f;
constexpr float kMaxVolumeVariation = 0.5f;

bool IsSnakeCase(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}
}  // namespace

void SoundTable::Describe(engine::Fields<SoundTable>& f) { f("m_dataArray", &SoundTable::m_dataArray); }

uint32_t SoundTable::HashId(std::string_view id) {
    uint32_t hash = 2166136261u;
    for (char c : id) {
        // Through uint8_t, so a byte above 127 hashes alike whether char is signed or not.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

void SoundTable::Link(engine::DecodeContext& c) {
    using Scope = engine::DecodeContext::Scope;
    Scope list(c, "m_dataArray");
    for (size_t i = 0; i < m_dataArray.size(); ++i) {
        const SoundData& entry = m_dataArray[i];
        Scope at(c, i);
        if (!IsSnakeCase(entry.m_ID)) {
            Scope field(c, "m_ID");
            c.Fail(fmt::format("expected a sound id in lower snake case (\"player_footstep\"), got \"{}\"", entry.m_ID));
        }
        // A missing clip is tested first, as Length() needs one; a clip that exists but has zero
        // length is refused too.
        if (!entry.m_clip || entry.m_clip->Length() == 0) {
            Scope field(c, "m_clip");
            c.Fail(fmt::format("expected a clip with sound for \"{}\"", entry.m_ID));
        }
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too; the two variation checks below work the same way.
        if (!(entry.m_volume >= 0.f && entry.m_volume <= 1.f)) {
            Scope field(c, "m_volume");
            c.Fail(fmt::format("expected 0 to 1 for \"{}\", got {:g}", entry.m_ID, entry.m_volume));
        }
        if (!(entry.m_pitchVariation >= 0.f && entry.m_pitchVariation <= kMaxPitchVariation)) {
            Scope field(c, "m_pitchVariation");
            c.Fail(fmt::format("expected 0 to {:g} for \"{}\", got {:g}", kMaxPitchVariation, entry.m_ID,
                               entry.m_pitchVariation));
        }
        if (!(entry.m_volumeVariation >= 0.f && entry.m_volumeVariation <= kMaxVolumeVariation)) {
            Scope field(c, "m_volumeVariation");
            c.Fail(fmt::format("expected 0 to {:g} for \"{}\", got {:g}", kMaxVolumeVariation, entry.m_ID,
                               entry.m_volumeVariation));
        }
    }
    // Built before the duplicate check, which walks runs of equal hashes in it.
    Index();
    // Entries of one id share a hash, so duplicates sit together in the index (in table order).
    for (size_t a = 0; a < m_index.size(); ++a) {
        for (size_t b = a + 1; b < m_index.size() && m_index[b].hash == m_index[a].hash; ++b) {
            const std::string& id = m_dataArray[m_index[b].entry].m_ID;
            // Only the hashes collide here: two different ids are both valid.
            if (m_dataArray[m_index[a].entry].m_ID != id) continue;
            // The stable sort keeps table order, so b is the later entry: with "tick" at 0 and 2,
            // the error points at 2 and names 0.
            Scope at(c, m_index[b].entry);
            Scope field(c, "m_ID");
            c.Fail(fmt::format("expected a unique sound id, \"{}\" is also entry {}", id, m_index[a].entry));
        }
    }
}

void SoundTable::Index() {
    m_index.clear();
    m_index.reserve(m_dataArray.size());
    for (size_t i = 0; i < m_dataArray.size(); ++i) {
        m_index.push_back(Slot {HashId(m_dataArray[i].m_ID), static_cast<uint32_t>(i)});
    }
    std::stable_sort(m_index.begin(), m_index.end(), [](const Slot& a, const Slot& b) { return a.hash < b.hash; });
}

int SoundTable::IndexOf(std::string_view id) const {
    if (id.empty()) return -1;
    const uint32_t hash = HashId(id);
    auto it = std::lower_bound(m_index.begin(), m_index.end(), hash,
                               [](const Slot& slot, uint32_t h) { return slot.hash < h; });
    // Equal hashes only say "maybe": the id decides.
    for (; it != m_index.end() && it->hash == hash; ++it) {
        if (m_dataArray[it->entry].m_ID == id) return static_cast<int>(it->entry);
    }
    return -1;
}

const SoundData* SoundTable::GetById(std::string_view id) const {
    const int index = IndexOf(id);
    // Points into m_dataArray, so it dangles once that vector reallocates.
    return index < 0 ? nullptr : &m_dataArray[static_cast<size_t>(index)];
}

}  // namespace game
