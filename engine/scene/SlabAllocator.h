#pragma once
// Slabs for components: objects of one class are created in runs and walked every frame in creation order, so
// placing them side by side keeps the per-frame hook walk in cache. Each component class has its own slabs
// (ComponentTypeOf allocates through PoolFor<T>); anything else of a small size shares slabs by size class.
// Main thread only. Under AddressSanitizer the plain heap is used so use-after-free is still caught.

#include <cstddef>

// Defined where the plain heap stands in for the slabs (AddressSanitizer builds).
#if defined(__SANITIZE_ADDRESS__)
#define TALLOWMERE_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWMERE_PLAIN_HEAP 1
#endif
#endif

namespace engine::SlabAllocator {

constexpr std::size_t kMaxSize = 512;   // larger objects come from the plain heap

struct Pool;
Pool& NewPool(std::size_t size);   // lives as long as the process
template <class T> Pool& PoolFor() {
    static Pool& pool = NewPool(sizeof(T));
    return pool;
}

void* Allocate(std::size_t size);
void* Allocate(std::size_t size, Pool& pool);   // size at most kMaxSize
void Free(void* p, std::size_t size);           // whichever pool p came from
void FreeFromPool(void* p);                     // p came from Allocate(size, pool)

}  // namespace engine::SlabAllocator
