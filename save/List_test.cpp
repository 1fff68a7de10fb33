/*
 * Checks the numbers a List keeps for the file. Each case runs its change on a new list, then the
 * one test body compares the count, capacity and change counter with those expected.
 */
#include "save/List.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

struct GrowthCase {
    const char* name;
    std::function<void(List<int>&)> change;
    int count;
    std::int32_t capacity;
    std::int32_t version;
};

class ListBookkeeping : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(ListBookkeeping, KeepsCapacityAndChangesAsTheStandardListDoes) {
    List<int> list;
    GetParam().change(list);
    EXPECT_EQ(list.Count(), GetParam().count);
    EXPECT_EQ(list.Capacity(), GetParam().capacity);
    EXPECT_EQ(list.Version(), GetParam().version);
}

void AddN(List<int>& list, int n) {
    for (int i = 0; i < n; ++i) list.Add(i);
}

// The numbers are count, capacity and version. Six adds grow the capacity from 0 to 4 to 8, and
// the Clear after them is the seventh change. The list stored with 2 entries, capacity 5 and
// counter 40 takes three adds without growing and ends at 43; a full one of 3 doubles to 6.
INSTANTIATE_TEST_SUITE_P(List, ListBookkeeping, ::testing::Values(
    GrowthCase {"new_list_has_no_capacity", [](List<int>&) {}, 0, 0, 0},
    GrowthCase {"first_add_grows_to_4", [](List<int>& l) { AddN(l, 1); }, 1, 4, 1},
    GrowthCase {"fifth_add_doubles", [](List<int>& l) { AddN(l, 5); }, 5, 8, 5},
    GrowthCase {"seventeenth_add_doubles_again", [](List<int>& l) { AddN(l, 17); }, 17, 32, 17},
    GrowthCase {"set_counts_a_change", [](List<int>& l) { AddN(l, 2); l.Set(1, 9); }, 2, 4, 3},
    GrowthCase {"edit_does_not", [](List<int>& l) { AddN(l, 2); l.Edit(1) = 9; }, 2, 4, 2},
    GrowthCase {"clear_keeps_capacity", [](List<int>& l) { AddN(l, 6); l.Clear(); }, 0, 8, 7},
    GrowthCase {"stored_capacity_is_kept",
                [](List<int>& l) { l = List<int>::FromStored({1, 2}, 5, 40); l.Add(3); l.Add(4); l.Add(5); }, 5, 5, 43},
    GrowthCase {"stored_full_list_doubles", [](List<int>& l) { l = List<int>::FromStored({1, 2, 3}, 3, 0); l.Add(4); }, 4, 6, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
