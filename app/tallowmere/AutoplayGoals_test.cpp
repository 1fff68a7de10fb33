/*
 * Table-driven checks of two decisions behind the choice of a goal. WayOf sorts a level exit by
 * trigger type, target level and current level; ShareOf tells from four kinds of loot whether a
 * construction can be paid something, and everything that can be brought. Both take plain values,
 * so no scene is set up.
 */
#include "app/tallowmere/AutoplayGoals.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct ExitCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char* name;
    SwitchLevelTriggerType type;
    int exitLevel;
    LevelType current;
    int currentLevel;
    ExitWay way;
};

class ExitCases : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCases, OnlyTheWayToALaterMainLevelOrOutOfADungeonLeadsOn) {
    const ExitCase& c = GetParam();
    EXPECT_EQ(WayOf(c.type, c.exitLevel, c.current, c.currentLevel), c.way);
}

constexpr auto kFixed = SwitchLevelTriggerType::FixedLevelPoint;
constexpr auto kDungeon = SwitchLevelTriggerType::CurrentDungeon;

// On a peaceful level a fixed exit leads on only to a higher index: 2 to 2 is Back. In a dungeon
// the indices do not decide, so 0 to 0 leads on.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, ExitCases,
    ::testing::Values(ExitCase{"NextMainLevel", kFixed, 1, LevelType::Peaceful, 0, ExitWay::LeadsOn},
                      ExitCase{"BackToAnEarlierLevel", kFixed, 0, LevelType::Peaceful, 1, ExitWay::Back},
                      ExitCase{"SameLevel", kFixed, 2, LevelType::Peaceful, 2, ExitWay::Back},
                      ExitCase{"IntoTheDungeon", kDungeon, -1, LevelType::Peaceful, 0, ExitWay::SideTrip},
                      ExitCase{"OutOfTheDungeon", kFixed, 0, LevelType::Dungeon, 0, ExitWay::LeadsOn},
                      ExitCase{"DungeonToDungeon", kDungeon, -1, LevelType::Dungeon, 0, ExitWay::SideTrip}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShareCase {
    const char* name;
    // Each entry is the count still owed, the count carried and whether more can be picked up.
    ConstructionNeed need;   // wood, stone, gold, gold bars
    bool some;
    bool all;
};

class ShareCases : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareCases, PaysWhenItBringsEverythingItCan) {
    const CarriedShare share = ShareOf(GetParam().need);
    EXPECT_EQ(share.some, GetParam().some);
    EXPECT_EQ(share.all, GetParam().all);
}

constexpr KindNeed kNone {};

// With 30 wood owed, 20 carried and no room for more, all is true though 10 stay unpaid.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, ShareCases,
    ::testing::Values(
        ShareCase{"CarriesNothing", {KindNeed{6, 0}, KindNeed{3, 0}, kNone, kNone}, false, false},
        ShareCase{"CarriesAllOfBothKinds", {KindNeed{6, 8}, KindNeed{3, 3}, kNone, kNone}, true, true},
        ShareCase{"MissesSomeStone", {KindNeed{6, 8}, KindNeed{3, 1}, kNone, kNone}, true, false},
        ShareCase{"FullOfWoodThatIsNotEnough", {KindNeed{30, 20, false}, kNone, kNone, kNone}, true, true},
        ShareCase{"CarriesOnlyWhatIsNotNeeded", {KindNeed{0, 5}, KindNeed{3, 0}, kNone, kNone}, false, false},
        ShareCase{"NothingLeftToPay", {kNone, kNone, kNone, kNone}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
