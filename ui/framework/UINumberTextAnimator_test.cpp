/*
 * Drives the counter with hand-picked deltas through Update(float), so each expected value follows
 * from arithmetic and not from the frame clock. The cases cover linear progress, a target changed
 * in mid-count, rounding and formatting of the text, and the two ways a count ends: its time runs
 * out or the value comes within epsilon.
 */
#include "ui/framework/UINumberTextAnimator.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(UINumberTextAnimator, CountsFromCurrentToTargetOverItsDuration) {
    UINumberTextAnimator gold(100, true, 0.5f, 0.001f);
    EXPECT_EQ(gold.Text(), "100");
    gold.SetTargetValue(200);
    gold.Update(0.25f);
    EXPECT_EQ(gold.CurrentValue(), 150);
    EXPECT_FALSE(gold.IsDone());
    gold.SetTargetValue(300);   // a new target starts from where the count is, with the full duration
    gold.Update(0.25f);
    // The count restarted at 150, and 0.25 of 0.5 seconds is half of the way to 300: 150 + 150 *
    // 0.5 = 225.
    EXPECT_EQ(gold.CurrentValue(), 225);
    gold.Update(0.26f);
    EXPECT_EQ(gold.CurrentValue(), 300);
    EXPECT_TRUE(gold.IsDone());
    EXPECT_EQ(gold.Text(), "300");
}

TEST(UINumberTextAnimator, SameTargetTwiceRestartsNothing) {
    UINumberTextAnimator counter(0, false, 1.f, 0.001f);
    counter.SetTargetValue(10);
    counter.Update(0.5f);
    counter.SetTargetValue(10);
    counter.Update(0.25f);
    EXPECT_DOUBLE_EQ(counter.CurrentValue(), 7.5) << "three quarters of the first count, not a quarter of a new one";
}

struct RoundCase {
    double value;
    const char* text;
};

class UINumberTextAnimatorRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(UINumberTextAnimatorRounding, IntegerAnimatorShowsNoFractions) {
    // No Update runs here, so the text must be right straight from construction.
    UINumberTextAnimator counter(GetParam().value, true, 0.f, 0.001f);
    EXPECT_EQ(counter.Text(), GetParam().text);
}

// Halves go to the even neighbour, -0.4 loses its minus sign along with its fraction, and 1e12
// needs more than 32 bits and no exponent.
INSTANTIATE_TEST_SUITE_P(UINumberTextAnimator, UINumberTextAnimatorRounding,
                         ::testing::Values(RoundCase{2.5, "2"}, RoundCase{3.5, "4"}, RoundCase{-2.5, "-2"},
                                           RoundCase{2.4999, "2"}, RoundCase{-0.4, "0"}, RoundCase{1e12, "1000000000000"}));

TEST(UINumberTextAnimator, FractionsShowWithoutTrailingZerosAndZeroDurationJumps) {
    UINumberTextAnimator value(0, false, 0.f, 0.0001f);
    value.SetTargetValue(2.25);
    value.Update(0.f);
    EXPECT_EQ(value.Text(), "2.25");
    value.Reset(1.0 / 3.0, false, 0.f, 0.0001f);
    EXPECT_EQ(value.Text(), "0.333333333333333");
}

TEST(UINumberTextAnimator, SnapsToTheTargetWithinEpsilon) {
    UINumberTextAnimator value(0, false, 1.f, 0.5f);
    value.SetTargetValue(10);
    value.Update(0.96f);   // 9.6 is within 0.5 of 10
    EXPECT_EQ(value.CurrentValue(), 10);
    EXPECT_TRUE(value.IsDone());
}

}  // namespace
}  // namespace game
