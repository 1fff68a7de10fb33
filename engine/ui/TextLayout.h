#pragma once
// Line breaking and sizing of text, in canvas units: words wrap at spaces when a line would grow wider than
// the box, a word wider than the box breaks between characters, '\n' always breaks.

#include "engine/content/EnumNames.h"

#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

template <> struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, std::string_view> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

// 0, 0.5 or 1 along x (left to right) and y (bottom to top).
inline float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

struct TextLine {
    int begin = 0, end = 0;   // code points [begin, end), without the break
    float width = 0;          // units, trailing spaces excluded
};

struct ShapedText {
    std::vector<char32_t> codepoints;
    std::vector<int> glyphs;   // glyph index per code point
};

void ShapeText(const Font& font, ShapedText& text);

// Height of one line (ascent to ascent of the next) in units.
float LineHeight(const Font& font, float fontSize, float lineSpacing);

void BreakLines(const Font& font, const ShapedText& text, float fontSize, bool wrap, float maxWidth,
                std::vector<TextLine>& lines);

// The largest whole size in [minSize, maxSize] whose lines fit the box; minSize when none does.
float BestFitSize(const Font& font, const ShapedText& text, float minSize, float maxSize, bool wrap,
                  float lineSpacing, float width, float height, std::vector<TextLine>& scratch);

}  // namespace engine
