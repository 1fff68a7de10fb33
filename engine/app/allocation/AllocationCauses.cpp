/*
 * Groups allocations by call stack and prints the commonest groups. NoteAllocationCause captures a
 * stack while recording is on, and Remember counts it in a fixed hash table under a lock.
 * WriteAllocationCauses pauses recording, sorts the used slots and has Describe turn their
 * addresses into text. The table is never cleared, so counts add up over recording periods and
 * reports.
 */
#include "engine/app/allocation/AllocationCauses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Frames captured per stack, innermost first. Writing leaves out the first three, so a report
// shows at most 11 for each.
constexpr int kCauseDepth = 14;
constexpr int kSkippedFrames = 3;   // the recorder, the counter's Allocate and operator new itself
constexpr std::size_t kCauseSlots = 1024;

// One distinct stack. A count of 0 marks a free slot; slots are never given back, so a search may
// stop at the first free one.
struct Cause {
    std::array<void*, kCauseDepth> frames {};
    int depth = 0;
    uint64_t count = 0;
};

struct CauseTable {
    std::mutex lock;
    std::array<Cause, kCauseSlots> slots {};
    // Allocations whose stack was new when no slot was left.
    uint64_t unrecorded = 0;
};

std::atomic<bool> s_recording {false};
// Set while this thread records, so an allocation made by the recording itself returns at once
// instead of recursing. It is per thread so that other threads go on being recorded.
thread_local bool t_inRecorder = false;

CauseTable& Table() {
    // The slots lie in static storage, so creating the table on first use takes nothing from
    // operator new.
    static CauseTable table;
    return table;
}

// Only chooses where the search starts. Different stacks may share a hash, so Remember compares
// the frames themselves.
uint64_t HashFrames(void* const* frames, int depth) {
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
    return hash;
}

// Linear probing that wraps round: a stack that hashes to slot 1023 tries 1023, then 0, then 1. It
// ends at the slot already holding this stack or at a free one, which it claims; after 1024 slots
// held by others the allocation is only added to unrecorded.
void Remember(void* const* frames, int depth) {
    CauseTable& table = Table();
    const std::lock_guard guard(table.lock);
    const std::size_t start = HashFrames(frames, depth) % kCauseSlots;
    for (std::size_t probe = 0; probe < kCauseSlots; ++probe) {
        Cause& slot = table.slots[(start + probe) % kCauseSlots];
        if (slot.count == 0) {
            std::copy(frames, frames + depth, slot.frames.begin());
            slot.depth = depth;
        } else if (slot.depth != depth || !std::equal(frames, frames + depth, slot.frames.begin())) {
            continue;
        }
        // Reached by a known stack and a newly claimed slot alike, so a new one starts at 1.
        ++slot.count;
        return;
    }
    ++table.unrecorded;
}

// Each address as "function at file:line" through one addr2line run per module, or as "module+0xoffset" where
// that cannot be had.
std::vector<std::string> Describe(const std::vector<void*>& addresses) {
    // An empty module means dladdr could not place the address; the batches below pass over it.
    struct Place {
        std::string module;
        uintptr_t offset = 0;
    };
    std::vector<Place> places(addresses.size());
    std::vector<std::string> names(addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        Dl_info info {};
        if (!dladdr(addresses[i], &info) || !info.dli_fname) {
            names[i] = "?";
            continue;
        }
        // A return address points after the call; one byte back is inside it.
        places[i] = {info.dli_fname,
                     reinterpret_cast<uintptr_t>(addresses[i]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1};
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "+0x%" PRIxPTR, places[i].offset);
        // Stands unless addr2line gives something better, so every failure further down can simply
        // move on.
        names[i] = places[i].module + fallback;
    }
    std::vector<bool> done(addresses.size(), false);
    for (std::size_t first = 0; first < addresses.size(); ++first) {
        if (done[first] || places[first].module.empty()) continue;
        const std::string& module = places[first].module;
        std::vector<std::size_t> batch;
        std::string command = "addr2line -C -f -p -e '" + module + "'";
        // Starting at first is enough, since earlier entries are done or have no module. Addresses
        // from modules A, B, A take two runs, with batches {0, 2} and {1}.
        for (std::size_t i = first; i < addresses.size(); ++i) {
            if (done[i] || places[i].module != module) continue;
            done[i] = true;
            batch.push_back(i);
            char offset[32];
            std::snprintf(offset, sizeof offset, " 0x%" PRIxPTR, places[i].offset);
            command += offset;
        }
        command += " 2>/dev/null";
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) continue;
        char line[2048];
        // addr2line answers one line per address in the order given, so lines pair up with the
        // batch. If output ends early, the rest keep their module and offset.
        for (std::size_t i : batch) {
            if (!std::fgets(line, sizeof line, pipe)) break;
            std::string text = line;
            while (!text.empty() && text.back() == '\n') text.pop_back();
            if (!text.empty() && text.rfind("??", 0) != 0) names[i] = text;
        }
        pclose(pipe);
    }
    return names;
}

}  // namespace

namespace engine {

void RecordAllocationCauses(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it here rather than inside a count.
        void* warm[1];
        backtrace(warm, 1);
    }
    s_recording.store(on, std::memory_order_relaxed);
}

void WriteAllocationCauses(std::FILE* out, int most) {
    // Recording must be off before the lock is taken: push_back below allocates, and recording
    // that would lock the same mutex again on this thread. It also keeps the report's own
    // allocations out of the table.
    const bool wasRecording = s_recording.exchange(false);
    CauseTable& table = Table();
    std::vector<const Cause*> causes;
    {
        const std::lock_guard guard(table.lock);
        for (const Cause& cause : table.slots)
            if (cause.count > 0) causes.push_back(&cause);
    }
    std::sort(causes.begin(), causes.end(), [](const Cause* a, const Cause* b) { return a->count > b->count; });
    // A negative limit counts as 0 and lists no stacks.
    if (static_cast<int>(causes.size()) > most) causes.resize(static_cast<std::size_t>(std::max(most, 0)));
    // All stacks are flattened into one list so that addr2line runs once per module rather than
    // once per stack. The printing loop walks the names in the same order: after a stack of depth
    // 14, the next one's names start at index 11.
    std::vector<void*> addresses;
    for (const Cause* cause : causes)
        for (int i = kSkippedFrames; i < cause->depth; ++i) addresses.push_back(cause->frames[static_cast<std::size_t>(i)]);
    const std::vector<std::string> names = Describe(addresses);
    std::size_t next = 0;
    for (const Cause* cause : causes) {
        std::fprintf(out, "allocations=%" PRIu64 "\n", cause->count);
        for (int i = kSkippedFrames; i < cause->depth; ++i) std::fprintf(out, "    %s\n", names[next++].c_str());
    }
    if (table.unrecorded > 0) std::fprintf(out, "unrecorded=%" PRIu64 " (the table was full)\n", table.unrecorded);
    s_recording.store(wasRecording);
}

namespace detail {

void NoteAllocationCause() {
    if (!s_recording.load(std::memory_order_relaxed) || t_inRecorder) return;
    t_inRecorder = true;
    void* frames[kCauseDepth];
    Remember(frames, backtrace(frames, kCauseDepth));
    t_inRecorder = false;
}

}  // namespace detail
}  // namespace engine
