#pragma once
// Counts operator new calls (every form, every thread) in a program that links the engine_allocation_counter
// object library: the game and the benchmarks, which report allocations per frame. The libraries never link it,
// so tests and the engine's own code allocate through the standard operator new.

#include <cstdint>

namespace engine {

uint64_t AllocationCount();

}  // namespace engine
