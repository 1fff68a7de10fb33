/*
 * Measures text without drawing it: maps code points to glyphs, breaks lines greedily and searches
 * for the largest font size that fits a box. ShapeText has to run after the code points are filled
 * in and before the rest, which read both arrays with the same index. Nothing is kept between
 * calls; results go into buffers the caller owns.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ShapeText(const Font& font, ShapedText& text) {
    text.glyphs.resize(text.codepoints.size());
    for (size_t i = 0; i < text.codepoints.size(); ++i) text.glyphs[i] = font.GlyphIndex(text.codepoints[i]);
}

float LineHeight(const Font& font, float fontSize, float lineSpacing) {
    return static_cast<float>(font.Ascent() - font.Descent() + font.LineGap()) * font.ScaleFor(fontSize) * lineSpacing;
}

void BreakLines(const Font& font, const ShapedText& text, float fontSize, bool wrap, float maxWidth,
                std::vector<TextLine>& lines) {
    lines.clear();
    const float scale = font.ScaleFor(fontSize);
    const int n = static_cast<int>(text.codepoints.size());
    int begin = 0;
    int lastSpace = -1;          // last space of the current line
    float widthAtSpace = 0;      // line width before that space
    float width = 0;             // advance so far
    int previous = 0;
    // Spaces at the end are cut and their advances taken off again, so centred and right-aligned
    // lines ignore them. The clamp stops rounding from giving a negative width.
    auto trimmed = [&](int from, int to, float w) {
        while (to > from && text.codepoints[to - 1] == U' ') {
            --to;
            w -= static_cast<float>(font.Advance(text.glyphs[to])) * scale;
        }
        return TextLine{from, to, std::max(w, 0.f)};
    };
    for (int i = 0; i < n; ++i) {
        const char32_t c = text.codepoints[i];
        if (c == U'\n') {
            lines.push_back(trimmed(begin, i, width));
            begin = i + 1;
            width = 0;
            lastSpace = -1;
            previous = 0;
            continue;
        }
        const int glyph = text.glyphs[i];
        const float advance = static_cast<float>(font.Advance(glyph) + font.Kerning(previous, glyph)) * scale;
        // Spaces never start a new line; they may hang over the edge. `i > begin` leaves at least
        // one character on a line, so the loop moves on even when maxWidth is 0. The small slack
        // absorbs float rounding.
        if (wrap && c != U' ' && i > begin && width + advance > maxWidth + 1e-3f) {
            if (lastSpace >= begin) {
                lines.push_back(trimmed(begin, lastSpace, widthAtSpace));
                begin = lastSpace + 1;
            } else {
                lines.push_back(trimmed(begin, i, width));
                begin = i;
            }
            // Lay the rest of the line out again from its new start (it may need breaking once more).
            lastSpace = -1;
            width = 0;
            previous = 0;
            // The loop's ++i brings it back to `begin`.
            i = begin - 1;
            continue;
        }
        if (c == U' ') {
            lastSpace = i;
            // In a run of spaces this ends up as the width before the last one; trimmed takes off
            // the others.
            widthAtSpace = width;
        }
        width += advance;
        previous = glyph;
    }
    // Added even when empty, so an empty text has one line and a final '\n' opens another.
    lines.push_back(trimmed(begin, n, width));
}

float BestFitSize(const Font& font, const ShapedText& text, float minSize, float maxSize, bool wrap,
                  float lineSpacing, float width, float height, std::vector<TextLine>& scratch) {
    // The minimum rounds up and the maximum down: 10.5 to 72.9 searches 11 to 72. A maximum below
    // the minimum yields the minimum.
    int low = std::max(1, static_cast<int>(std::ceil(minSize)));
    int high = std::max(low, static_cast<int>(std::floor(maxSize)));
    auto fits = [&](int size) {
        BreakLines(font, text, static_cast<float>(size), wrap, width, scratch);
        if (static_cast<float>(scratch.size()) * LineHeight(font, static_cast<float>(size), lineSpacing) > height + 1e-3f) {
            return false;
        }
        // Needed even with wrapping, as a single character can be wider than the box.
        for (const TextLine& line : scratch) {
            if (line.width > width + 1e-3f) return false;
        }
        return true;
    };
    if (!fits(low)) return static_cast<float>(low);
    while (low < high) {   // fits(low) holds throughout
        // Rounds up so that `low = mid` makes progress: for 10 and 11 it tries 11, where rounding
        // down would try 10 forever. `scratch` ends with the lines of the last size tried, which
        // may not be the one returned.
        const int mid = low + (high - low + 1) / 2;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return static_cast<float>(low);
}

}  // namespace engine
