/*
 * Tests hex parsing and writing, then the per-channel colour arithmetic. The parsing table pairs
 * each text with a colour or with nullopt for rejected input, and the round trip feeds parsed
 * colours back through the writer.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << "r";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << "g";
    EXPECT_NEAR(actual.b, expected.b, tolerance) << "b";
    EXPECT_NEAR(actual.a, expected.a, tolerance) << "a";
}

struct HexCase {
    const char* name;
    const char* text;
    std::optional<Color> expected;
};
class ColorFromHex : public ::testing::TestWithParam<HexCase> {};
TEST_P(ColorFromHex, ParsesOnlyWellFormedText) {
    const HexCase& c = GetParam();
    std::optional<Color> parsed = Color::FromHex(c.text);
    // Stops the test on a mismatch, so the line below dereferences both optionals only when both
    // hold a colour.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) ExpectColor(*parsed, *c.expected);
}
// The rejected texts fail at different checks: the trailing space makes seven characters and fails
// on length, while bad_digit has a valid length and fails only when its last pair, G0, is read.
INSTANTIATE_TEST_SUITE_P(Color, ColorFromHex, ::testing::Values(
    HexCase{"rgb_is_opaque", "#FF8000", Color(1.f, 128.f / 255.f, 0.f, 1.f)},
    HexCase{"rgba", "#00FF0080", Color(0.f, 1.f, 0.f, 128.f / 255.f)},
    HexCase{"lower_case", "#ff00ff", Color::Magenta()},
    HexCase{"missing_hash", "FF8000", std::nullopt},
    HexCase{"short_form", "#F80", std::nullopt},
    HexCase{"seven_digits", "#FF80001", std::nullopt},
    HexCase{"too_long", "#FF8000FF00", std::nullopt},
    HexCase{"bad_digit", "#FF80G0", std::nullopt},
    HexCase{"trailing_space", "#FF8000 ", std::nullopt},
    HexCase{"empty", "", std::nullopt},
    HexCase{"hash_only", "#", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorHex, RoundTripsAndClampsOnOutput) {
    // Output has eight upper-case digits, so only texts already in that form can come back
    // identical.
    for (const char* text : {"#12AB34CD", "#000000FF", "#FFFFFF00"}) {
        std::optional<Color> parsed = Color::FromHex(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->ToHex(), text);
    }
    // 2 clamps to FF, -1 clamps to 00, and 0.5 becomes 127.5, which rounds to the even 128, or 80.
    EXPECT_EQ(Color(2.f, -1.f, 0.5f, 1.f).ToHex(), "#FF0080FF");
}

TEST(ColorArithmetic, LerpClampsAndOperatorsWorkPerChannel) {
    ExpectColor(Lerp(Color::Black(), Color::White(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1.f));
    // Without the clamp, t = 2 would carry alpha from 1 past 0 to -1.
    ExpectColor(Lerp(Color::Black(), Color::Clear(), 2.f), Color::Clear());
    ExpectColor(LerpUnclamped(Color::Black(), Color(0.5f, 0.5f, 0.5f, 1.f), 2.f), Color(1.f, 1.f, 1.f, 1.f));
    ExpectColor(Color(0.5f, 1.f, 0.2f, 0.5f) * Color(0.5f, 0.5f, 1.f, 0.5f), Color(0.25f, 0.5f, 0.2f, 0.25f));
    ExpectColor(2.f * Color(0.25f, 0.5f, 0.f, 0.5f), Color(0.5f, 1.f, 0.f, 1.f));
    Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f);
    // Exact comparison works because the conversions copy components without arithmetic.
    EXPECT_EQ(v, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color(v), Color(0.1f, 0.2f, 0.3f, 0.4f));
}

}  // namespace
}  // namespace engine
