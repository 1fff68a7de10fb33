/*
 * Checks ParseCommandLine from both sides: a table of argument lists it must refuse, each run as a
 * test case of its own, and plain tests that read the fields back from lists it must accept.
 * Refusals are matched on a fragment of the error text, so rewording a message in the parser means
 * changing the table too. Nothing is launched; the parser gets its words as a vector, without a
 * program name in front.
 */
#include "app/tallowmere/CommandLine.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores. The expected text may stand anywhere in the error.
struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, AreRefusedWithAReason) {
    const CommandLineResult result = ParseCommandLine(GetParam().args);
    EXPECT_FALSE(result.options);
    EXPECT_NE(result.error.find(GetParam().expected), std::string::npos) << result.error;
}

// A missing value, a malformed one and one out of range share one message per switch: --frames
// alone, with 0 and with 10x all give the same text. For --ads-init-delay the rows refuse -1,
// 60.5, a fourth decimal and a dot with no digit after it.
INSTANTIATE_TEST_SUITE_P(App, CommandLineErrors, ::testing::Values(
    BadArgs{"unknown", {"--fly"}, "unknown option --fly"},
    BadArgs{"frames_missing", {"--frames"}, "expected a number of frames"},
    BadArgs{"frames_zero", {"--frames", "0"}, "expected a number of frames"},
    BadArgs{"frames_trailing_text", {"--frames", "10x"}, "expected a number of frames"},
    BadArgs{"seed_negative", {"--seed", "-1"}, "expected a seed"},
    BadArgs{"arena_negative", {"--arena", "-1"}, "expected an arena number"},
    BadArgs{"window_shape", {"--window", "540"}, "expected WIDTHxHEIGHT"},
    BadArgs{"consent_value", {"--consent", "maybe"}, "expected accept or decline"},
    BadArgs{"empty_path", {"--data-dir", ""}, "expected a path"},
    BadArgs{"ads_delay_negative", {"--ads-init-delay", "-1"}, "expected a number of seconds"},
    BadArgs{"ads_delay_too_long", {"--ads-init-delay", "60.5"}, "expected a number of seconds"},
    BadArgs{"ads_delay_four_decimals", {"--ads-init-delay", "0.1234"}, "expected a number of seconds"},
    BadArgs{"ads_delay_bare_dot", {"--ads-init-delay", "1."}, "expected a number of seconds"},
    BadArgs{"ads_delay_negative_fraction", {"--ads-init-delay", "-0.5"}, "expected a number of seconds"},
    BadArgs{"ad_watch_value", {"--ad-watch", "skip"}, "expected finish or close"},
    BadArgs{"ad_watch_missing", {"--ad-watch"}, "expected finish or close"},
    BadArgs{"fill_rate_above_one", {"--ad-fill-rate", "1.5"}, "expected a share from 0 to 1"},
    BadArgs{"fill_rate_negative", {"--ad-fill-rate", "-0.1"}, "expected a share from 0 to 1"},
    BadArgs{"show_failure_text", {"--ad-show-failure-rate", "half"}, "expected a share from 0 to 1"},
    BadArgs{"ad_length_too_long", {"--ad-length", "61"}, "expected a number of seconds"},
    BadArgs{"test_variable_no_value", {"--ad-test-variable", "interstitial_timer="}, "expected NAME=VALUE"},
    BadArgs{"test_variable_no_equals", {"--ad-test-variable", "interstitial_timer"}, "expected NAME=VALUE"},
    BadArgs{"test_variable_upper_case", {"--ad-test-variable", "Timer=3"}, "expected NAME=VALUE"},
    BadArgs{"test_variable_control", {"--ad-test-variable", "a=\x01"}, "expected NAME=VALUE"}),
    [](const auto& i) { return std::string(i.param.name); });

// Switches without a value stand directly before ones with a value, so a parser that took a word
// too many after --headless or --fast-boot would upset what follows.
TEST(CommandLine, ReadsEverySwitch) {
    const auto result = ParseCommandLine({"--headless", "--frames", "600", "--seed", "7", "--data-dir", "/tmp/d",
                                          "--window", "1080x1920", "--consent", "accept", "--fast-boot",
                                          "--ads-init-delay", "0.25", "--ads-never-init", "--arena", "2", "--debug"});
    // Stops here with the parser's reason, because the next line dereferences the optional.
    ASSERT_TRUE(result.options) << result.error;
    const CommandLine& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.debug);
    // An empty optional compares unequal to 600, so this also shows that the value was set.
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.windowWidth, 1080);
    EXPECT_EQ(o.windowHeight, 1920);
    EXPECT_EQ(o.consent, "accept");
    EXPECT_TRUE(o.fastBoot);
    EXPECT_FLOAT_EQ(o.adsInitDelay, 0.25f);
    EXPECT_TRUE(o.adsNeverInit);
    EXPECT_EQ(o.arena, 2);
}

// The shares 0 and 1 are both accepted here, so the range includes its ends.
TEST(CommandLine, ReadsTheLocalAdNetworksSettings) {
    const auto result = ParseCommandLine({"--ad-watch", "close", "--ad-fill-rate", "0", "--ad-load-latency", "2.5",
                                          "--ad-load-failure-rate", "0.25", "--ad-show-failure-rate", "1",
                                          "--ad-length", "6"});
    ASSERT_TRUE(result.options) << result.error;
    const CommandLine& o = *result.options;
    EXPECT_EQ(o.adWatch, "close");
    EXPECT_FLOAT_EQ(o.adFillRate, 0);
    EXPECT_FLOAT_EQ(o.adLoadLatency, 2.5f);
    EXPECT_FLOAT_EQ(o.adLoadFailureRate, 0.25f);
    EXPECT_FLOAT_EQ(o.adShowFailureRate, 1);
    EXPECT_FLOAT_EQ(o.adLength, 6);
    const auto variables = ParseCommandLine({"--ad-test-variable", "interstitial_timer=30", "--ad-test-variable", "ad_inter=0"});
    ASSERT_TRUE(variables.options) << variables.error;
    using Variables = std::vector<std::pair<std::string, std::string>>;
    // Compared as a whole vector: repeats of the switch add up, in the order given, and the values
    // stay text.
    EXPECT_EQ(variables.options->adTestVariables, (Variables{{"interstitial_timer", "30"}, {"ad_inter", "0"}}));
    std::vector<std::string> many;
    // The loop includes 32, so it builds 33 variables, v0=1 to v32=1, one more than the limit.
    // Their names all differ, so only the count can be at fault.
    for (int i = 0; i <= 32; ++i) many.insert(many.end(), {"--ad-test-variable", "v" + std::to_string(i) + "=1"});
    EXPECT_NE(ParseCommandLine(many).error.find("at most 32 test variables"), std::string::npos);
    const CommandLine defaults = *ParseCommandLine({}).options;
    EXPECT_EQ(defaults.adWatch, "") << "a person answers";
    EXPECT_FLOAT_EQ(defaults.adFillRate, 1);
}

}  // namespace
}  // namespace game
