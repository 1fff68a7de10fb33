#include "engine/scene/SlabAllocator.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace engine {
namespace {

// Two classes of one size: made in turns they still sit in slabs of their own, each run side by side, and a
// destroyed component's place goes to the next of its own class.
struct Left final : Component {
    int32_t value = 1;
};
struct Right final : Component {
    int32_t value = 2;
};

class SlabTest : public TestWorld {};

TEST_F(SlabTest, ComponentsOfOneClassSitSideBySideAndReuseTheirOwnPlaces) {
#ifdef TALLOWMERE_PLAIN_HEAP
    GTEST_SKIP() << "sanitizer builds use the plain heap";
#else
    static_assert(sizeof(Left) == sizeof(Right));
    std::vector<Left*> lefts;
    std::vector<Right*> rights;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = Create("o" + std::to_string(i));
        lefts.push_back(&o.AddComponent<Left>());
        rights.push_back(&o.AddComponent<Right>());
    }
    const auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const std::uintptr_t stride = address(lefts[1]) - address(lefts[0]);
    EXPECT_GE(stride, sizeof(Left));
    EXPECT_LT(stride, sizeof(Left) + 16);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(address(lefts[i]) - address(lefts[i - 1]), stride) << i;
        EXPECT_EQ(address(rights[i]) - address(rights[i - 1]), stride) << i;
    }
    EXPECT_EQ(rights[0]->value, 2);

    const void* freed = lefts[3];
    GetWorld().Destroy(*lefts[3]);
    GetWorld().EndFrame();
    EXPECT_NE(static_cast<const void*>(&Create("r").AddComponent<Right>()), freed);
    EXPECT_EQ(static_cast<const void*>(&Create("l").AddComponent<Left>()), freed);
#endif
}

}  // namespace
}  // namespace engine
