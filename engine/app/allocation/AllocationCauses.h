#pragma once
// Where the counted allocations come from: while recording is on, every operator new also notes its call stack
// in a fixed table (no allocation of its own), and the most frequent stacks can be written out afterwards with
// their functions and source lines. For finding what still allocates in a frame that should not.

#include <cstdio>

namespace engine {

void RecordAllocationCauses(bool on);
// The `most` most frequent stacks, each with its count, then how many allocations went unrecorded because the
// table was full. Symbolised through addr2line where it is installed, as module+offset where not.
void WriteAllocationCauses(std::FILE* out, int most);

namespace detail {
// Called by the counter for each allocation.
void NoteAllocationCause();
}  // namespace detail

}  // namespace engine
