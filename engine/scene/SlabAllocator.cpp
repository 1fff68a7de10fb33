/*
 * Serves small blocks from 64 KB slabs, each pool cutting its slabs into blocks of one rounded
 * size. Plain requests go to a shared size class, or to the heap when they are zero or above
 * kMaxSize, while a caller may also name a pool of its own. Freed blocks join their pool's list
 * and are reused before fresh slab space; slabs are released only with the pool. Nothing here
 * locks, so calls must not overlap between threads.
 */
#include "engine/scene/SlabAllocator.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace engine::SlabAllocator {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kSlabBytes = 64 * 1024;   // also the slab alignment: an object finds its slab's header

// Outside the anonymous namespace because Pool, declared in the header, holds them.
struct FreeNode {
    // Stored in the freed block itself, so the list needs no memory of its own.
    FreeNode* next;
};

struct SlabDelete {
    void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{kSlabBytes}); }
};

namespace {

struct SlabHeader {
    Pool* pool;
};
// Rounded up to a whole granule so that the blocks after the header stay 16-byte aligned.
constexpr std::size_t kHeaderBytes = (sizeof(SlabHeader) + kGranule - 1) / kGranule * kGranule;

}  // namespace

struct Pool {
    explicit Pool(std::size_t size) : rounded((size + kGranule - 1) / kGranule * kGranule) {}
    std::size_t rounded;
    FreeNode* free = nullptr;
    std::vector<std::unique_ptr<std::byte[], SlabDelete>> slabs;
    // Starts at the full size, so the first allocation makes a slab.
    std::size_t used = kSlabBytes;   // bytes handed out of the newest slab
};

namespace {

Pool& SizeClassFor(std::size_t size) {
    static std::vector<std::unique_ptr<Pool>> classes = [] {
        std::vector<std::unique_ptr<Pool>> made;
        for (std::size_t s = kGranule; s <= kMaxSize; s += kGranule) made.push_back(std::make_unique<Pool>(s));
        return made;
    }();
    // Sizes 1 to 16 give index 0 and 17 to 32 give index 1; size must not be 0, which would wrap.
    return *classes[(size - 1) / kGranule];
}

}  // namespace

Pool& NewPool(std::size_t size) {
    // Held by pointer, so returned references survive the vector's growth.
    static std::vector<std::unique_ptr<Pool>> pools;
    pools.push_back(std::make_unique<Pool>(size));
    return *pools.back();
}

void* Allocate(std::size_t size) {
    if (size == 0 || size > kMaxSize) return ::operator new(size);
    return Allocate(size, SizeClassFor(size));
}

void* Allocate(std::size_t size, Pool& pool) {
#ifdef TALLOWMERE_PLAIN_HEAP
    (void)pool;
    return ::operator new(size);
#else
    if (size > pool.rounded) return Allocate(size, SizeClassFor(size));
    if (pool.free) {
        FreeNode* node = pool.free;
        pool.free = node->next;
        return node;
    }
    // A remainder too small for a block is left unused: 32-byte blocks fit 2047 times after the
    // 16-byte header, leaving 16 bytes.
    if (pool.used + pool.rounded > kSlabBytes) {
        pool.slabs.emplace_back(new (std::align_val_t{kSlabBytes}) std::byte[kSlabBytes]);
        new (pool.slabs.back().get()) SlabHeader{&pool};
        pool.used = kHeaderBytes;
    }
    void* p = pool.slabs.back().get() + pool.used;
    pool.used += pool.rounded;
    return p;
#endif
}

void Free(void* p, std::size_t size) {
#ifdef TALLOWMERE_PLAIN_HEAP
    (void)size;
    ::operator delete(p);
#else
    if (!p) return;
    if (size == 0 || size > kMaxSize) return ::operator delete(p);
    FreeFromPool(p);
#endif
}

void FreeFromPool(void* p) {
#ifdef TALLOWMERE_PLAIN_HEAP
    ::operator delete(p);
#else
    // Slabs are aligned to their size, so clearing the low 16 bits gives the header: 0x12340
    // becomes 0x10000. The block must therefore come from a slab.
    const auto slab = reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kSlabBytes} - 1);
    Pool& pool = *reinterpret_cast<SlabHeader*>(slab)->pool;
    auto* node = static_cast<FreeNode*>(p);
    node->next = pool.free;
    pool.free = node;
#endif
}

}  // namespace engine::SlabAllocator
