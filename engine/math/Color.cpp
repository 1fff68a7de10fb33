/*
 * Converts colours to and from hex text. Parsing gives up with an empty optional at the first
 * problem, while writing accepts out-of-range components and always emits eight digits.
 */
#include "engine/math/Color.h"

#include <array>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 1, so six-digit text, which never reaches the fourth channel, comes out
    // opaque.
    std::array<float, 4> channels {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (float channel : {r, g, b, a}) {
        // Clamping first keeps byte in 0..255, so both digit lookups stay inside the table; 0.5
        // gives 127.5, rounds to 128 and prints as 80.
        int byte = RoundToInt(Clamp01(channel) * 255.f);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace engine
