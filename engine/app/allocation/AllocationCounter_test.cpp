/*
 * Checks the count by reading it before and after a piece of work and comparing the difference.
 * The parameterised cases each expect exactly one allocation, with frees adding nothing, and the
 * plain tests cover work that needs no new block and requests too big to meet. Anything else that
 * allocates between two readings would break a check.
 */
#include "engine/app/allocation/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace engine {
namespace {

// Each case allocates once through one form of operator new and frees what it took.
struct AllocationCase {
    // Ends up in the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void()> allocateAndFree;
};

class CountedAllocation : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(CountedAllocation, CountsOnceAndFreesCountNothing) {
    const uint64_t before = AllocationCount();
    GetParam().allocateAndFree();
    EXPECT_EQ(AllocationCount() - before, 1u);
}

constexpr std::align_val_t kPageAlign {4096};

INSTANTIATE_TEST_SUITE_P(AllocationCounter, CountedAllocation, ::testing::Values(
    AllocationCase {"plain", [] { ::operator delete(::operator new(24)); }},
    AllocationCase {"array", [] { ::operator delete[](::operator new[](24)); }},
    AllocationCase {"zero_bytes_is_a_block", [] { ::operator delete(::operator new(0)); }},
    AllocationCase {"nothrow", [] { ::operator delete(::operator new(24, std::nothrow)); }},
    AllocationCase {"aligned_odd_size", [] {
        // 5000 is no multiple of 4096, so this goes through the rounding in AllocateAligned.
        void* block = ::operator new(5000, kPageAlign);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4096, 0u);
        ::operator delete(block, kPageAlign);
    }},
    AllocationCase {"aligned_nothrow_array", [] {
        ::operator delete[](::operator new[](64, std::align_val_t {64}, std::nothrow), std::align_val_t {64});
    }},
    AllocationCase {"container_growth", [] {
        std::vector<int> values;
        values.reserve(100);
        values.assign(100, 7);   // fits: no second block
    }},
    AllocationCase {"long_string", [] { std::string text(100, 'x'); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllocationCounter, ShortStringsAndReusedCapacityAllocateNothing) {
    // Allocated before the first reading, so its block stays out of the difference.
    std::vector<int> values(64);
    const uint64_t before = AllocationCount();
    values.clear();
    // clear keeps the capacity, so 64 elements fit in the block already held.
    values.resize(64);
    std::string small = "short";   // within the small-string buffer
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(small.size(), 5u);
}

TEST(AllocationCounter, ARefusedRequestThrows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer stops the program on an impossible size instead of returning null";
#endif
    // Half the range of size_t, about 2^63 bytes on a 64-bit platform, is more than malloc can
    // provide.
    EXPECT_THROW((void)::operator new(static_cast<std::size_t>(-1) / 2), std::bad_alloc);
    EXPECT_EQ(::operator new(static_cast<std::size_t>(-1) / 2, std::nothrow), nullptr);
}

}  // namespace
}  // namespace engine
