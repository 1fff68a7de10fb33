#pragma once
// Size-class slabs for components: objects of one class are created in runs and walked every frame in creation
// order, so placing them side by side keeps the per-frame hook walk in cache. Main thread only. Under
// AddressSanitizer the plain heap is used so use-after-free is still caught.

#include <cstddef>

namespace engine::SlabAllocator {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);
}  // namespace engine::SlabAllocator
