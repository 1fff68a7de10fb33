/*
 * Replaces the program's global operator new and delete so that allocations can be counted. The
 * new forms go through Allocate or AllocateAligned, which add to one atomic total, offer the call
 * to the cause recorder and then ask the C library for memory. Throwing forms pass the result
 * through OrThrow; nothrow forms hand null back to the caller.
 */
#include "engine/app/allocation/AllocationCounter.h"

#include "engine/app/allocation/AllocationCauses.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements forward to malloc and free, so AddressSanitizer still checks every block (only its
// new/delete pairing check is lost in these programs).

namespace {

// Relaxed order is enough, as the total guards no other data.
std::atomic<uint64_t> s_allocations {0};

void* Allocate(std::size_t size) {
    // Counted before malloc is asked, so a refused request counts as well.
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    // The recorder's kSkippedFrames counts on this depth: operator new, this function, the
    // recorder. Another layer between them would need that constant changed.
    engine::detail::NoteAllocationCause();
    // malloc may answer a size of 0 with null, which OrThrow would take for a failure; one byte
    // gives a real block.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    engine::detail::NoteAllocationCause();
    // The size is rounded up: 5000 bytes aligned to 4096 become (5000 + 4095) / 4096 = 2 units, so
    // 8192 bytes.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void* OrThrow(void* block) {
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

namespace engine {

uint64_t AllocationCount() { return s_allocations.load(std::memory_order_relaxed); }

}  // namespace engine

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}

// Every form can end in free because it takes blocks from malloc and aligned_alloc alike; the size
// and alignment are not needed.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
