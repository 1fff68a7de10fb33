#include "engine/app/FromChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace engine {
namespace {

// The web build parses floating-point text with FromCharsByStrtod; the desktop's std::from_chars is the oracle
// for what it must give: the same error, the same end and the same value.
template <class T> void ExpectSameAsLibrary(std::string_view text) {
    SCOPED_TRACE(::testing::Message() << '"' << text << '"');
    T expected = 7, actual = 7;
    const std::from_chars_result want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const std::from_chars_result got = FromCharsByStrtod(text.data(), text.data() + text.size(), actual);
    EXPECT_EQ(got.ec, want.ec);
    if (want.ec == std::errc::invalid_argument) return;   // where it stops is unspecified then
    EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data());
    if (want.ec != std::errc()) return;
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST(FromChars, FloatingPointTextParsesAsTheLibraryDoes) {
    const std::string_view cases[] = {
        "1.5", "-2e3", "0", "-0", "0.1", "3.4028234e38", "1e-3", "12abc", "1.5.2", "inf", "-infinity", "nan",
        ".5", "5.", "1e", "1e+", "",   // endings and partial exponents
        "+1", " 1", "\t1", "0x10", "-0x1p3", "abc", "-",   // what from_chars refuses
        "1e999", "-1e999",   // out of range for both
    };
    for (std::string_view text : cases) {
        ExpectSameAsLibrary<double>(text);
        ExpectSameAsLibrary<float>(text);
    }
    ExpectSameAsLibrary<float>("1e39");   // in range for a double, not for a float
}

TEST(FromChars, TextLongerThanTheCopyIsRefusedWithoutReadingPastIt) {
    const std::string digits(200, '1');
    double value = 7;
    const std::from_chars_result result = FromCharsByStrtod(digits.data(), digits.data() + digits.size(), value);
    EXPECT_EQ(result.ec, std::errc::invalid_argument);
    EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace engine
