#pragma once
// A TrueType font (stb_truetype underneath): glyph lookup, metrics in font units, kerning and rasterising.
// Lookups a text layout repeats every rebuild (glyph index, advance, kerning) are cached; those of the ASCII
// characters in tables filled at load or on first use, so a rebuild of such text takes nothing from the heap.

#include "engine/content/EnumNames.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FontStyle { Regular, Bold };

template <> struct EnumNames<FontStyle> {
    static constexpr std::pair<FontStyle, std::string_view> values[] = {{FontStyle::Regular, "Regular"},
                                                                        {FontStyle::Bold, "Bold"}};
};

class Font {
public:
    // Reads a font file (at most 32 MiB); null with an error line when it is missing or not a TrueType font.
    static std::unique_ptr<Font> Load(const std::string& path, int id);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Id() const { return m_id; }
    const std::string& Path() const { return m_path; }

    int GlyphIndex(char32_t codepoint) const;   // 0 (the missing-glyph box) for characters the font lacks
    int Advance(int glyph) const;               // font units
    int Kerning(int left, int right) const;     // font units
    int Ascent() const { return m_ascent; }     // font units above the baseline
    int Descent() const { return m_descent; }   // font units below it (negative)
    int LineGap() const { return m_lineGap; }
    // Scale from font units to pixels for an em of `pixels`.
    float ScaleFor(float pixels) const { return m_unitScale * pixels; }

    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // pixels around the pen on the baseline, y down
    };
    Box GlyphBox(int glyph, float scale) const;
    void Rasterise(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

private:
    Font() = default;
    struct Info;
    std::unique_ptr<Info> m_info;
    std::vector<uint8_t> m_bytes;
    std::string m_path;
    int m_id = 0;
    float m_unitScale = 0;
    int m_ascent = 0, m_descent = 0, m_lineGap = 0;
    static constexpr int kAscii = 128;
    static constexpr uint8_t kNotAscii = 0xff;
    static constexpr int16_t kUnknownKerning = INT16_MIN;
    void FillAsciiTables();
    int AsciiSlot(int glyph) const;   // the character drawn by `glyph`, kNotAscii for the rest

    std::array<int, kAscii> m_asciiGlyphs {};
    std::array<int, kAscii> m_asciiAdvances {};
    std::vector<uint8_t> m_asciiSlots;   // per glyph of the font
    // Per ordered pair of ASCII characters; kUnknownKerning until first asked.
    mutable std::array<int16_t, kAscii * kAscii> m_asciiKerning {};
    mutable std::unordered_map<char32_t, int> m_glyphs;
    mutable std::unordered_map<int, int> m_advances;
    mutable std::unordered_map<uint32_t, int> m_kerning;
};

// The fonts texts use, loaded on first use from one folder.
class FontLibrary {
public:
    explicit FontLibrary(std::string folder) : m_folder(std::move(folder)) {}
    // Null (logged once) when the font cannot be loaded.
    const Font* Get(FontStyle style);

private:
    std::string m_folder;
    std::array<std::unique_ptr<Font>, 2> m_fonts;
    std::array<bool, 2> m_tried {};
};

}  // namespace engine
