#include "engine/scene/SlabAllocator.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TALLOWMERE_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWMERE_PLAIN_HEAP 1
#endif
#endif

namespace engine::SlabAllocator {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxSize = 512;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> slabs;
    std::size_t used = kSlabBytes;   // bytes handed out of the newest slab
};

SizeClass& ClassFor(std::size_t size) {
    static SizeClass classes[kMaxSize / kGranule];
    return classes[(size - 1) / kGranule];
}

}  // namespace

void* Allocate(std::size_t size) {
#ifdef TALLOWMERE_PLAIN_HEAP
    return ::operator new(size);
#else
    if (size == 0 || size > kMaxSize) return ::operator new(size);
    SizeClass& c = ClassFor(size);
    if (c.free) {
        FreeNode* node = c.free;
        c.free = node->next;
        return node;
    }
    const std::size_t rounded = ((size + kGranule - 1) / kGranule) * kGranule;
    if (c.used + rounded > kSlabBytes) {
        c.slabs.push_back(std::unique_ptr<std::byte[]>(new (std::align_val_t{kGranule}) std::byte[kSlabBytes]));
        c.used = 0;
    }
    void* p = c.slabs.back().get() + c.used;
    c.used += rounded;
    return p;
#endif
}

void Free(void* p, std::size_t size) {
#ifdef TALLOWMERE_PLAIN_HEAP
    ::operator delete(p);
#else
    if (!p) return;
    if (size == 0 || size > kMaxSize) return ::operator delete(p);
    SizeClass& c = ClassFor(size);
    auto* node = static_cast<FreeNode*>(p);
    node->next = c.free;
    c.free = node;
#endif
}

}  // namespace engine::SlabAllocator
