/*
 * Loads a TrueType file into memory and answers glyph and metric queries through stb_truetype,
 * caching the results. ASCII characters and their glyphs use flat tables, the rest hash maps
 * filled on first request. The const lookups write to those mutable caches, so sharing a font
 * between threads needs outside locking.
 */
#include "engine/ui/Font.h"

#include "engine/log/Log.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Info {
    stbtt_fontinfo font;
};

// Defined here because destroying the unique_ptr needs the complete Info type.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int id) {
    constexpr std::streamoff kMaxBytes = 32 << 20;
    // Opening at the end lets tellg report the size; the seek back to 0 must come before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("font {}: cannot open the file", path);
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxBytes) {
        Log::Error("font {}: unexpected file size {}", path, static_cast<long long>(size));
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer into this buffer, so it must not be resized or freed while
    // m_info is in use.
    font->m_bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(font->m_bytes.data()), size)) {
        Log::Error("font {}: cannot read the file", path);
        return nullptr;
    }
    font->m_info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(font->m_bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->m_info->font, font->m_bytes.data(), offset)) {
        Log::Error("font {}: not a TrueType font", path);
        return nullptr;
    }
    font->m_path = path;
    font->m_id = id;
    font->m_unitScale = stbtt_ScaleForMappingEmToPixels(&font->m_info->font, 1.f);
    stbtt_GetFontVMetrics(&font->m_info->font, &font->m_ascent, &font->m_descent, &font->m_lineGap);
    // Needs the initialised font info, as it reads the glyph count and metrics from it.
    font->FillAsciiTables();
    return font;
}

int Font::GlyphIndex(char32_t codepoint) const {
    if (codepoint < kAscii) return m_asciiGlyphs[codepoint];
    // A character the font lacks is cached as 0 too, so it is searched for only once.
    auto [it, added] = m_glyphs.try_emplace(codepoint, 0);
    if (added) it->second = stbtt_FindGlyphIndex(&m_info->font, static_cast<int>(codepoint));
    return it->second;
}

void Font::FillAsciiTables() {
    m_asciiSlots.assign(static_cast<size_t>(std::max(m_info->font.numGlyphs, 0)), kNotAscii);
    for (int c = kAscii - 1; c >= 0; --c) {   // a glyph shared by several characters keeps the lowest
        const int glyph = stbtt_FindGlyphIndex(&m_info->font, c);
        m_asciiGlyphs[c] = glyph;
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&m_info->font, glyph, &m_asciiAdvances[c], &lsb);
        // Glyph 0 gets no slot, because every character the font lacks maps to it.
        if (glyph > 0 && static_cast<size_t>(glyph) < m_asciiSlots.size()) {
            m_asciiSlots[glyph] = static_cast<uint8_t>(c);
        }
    }
    m_asciiKerning.fill(kUnknownKerning);
}

int Font::AsciiSlot(int glyph) const {
    return glyph > 0 && static_cast<size_t>(glyph) < m_asciiSlots.size() ? m_asciiSlots[glyph] : kNotAscii;
}

int Font::Advance(int glyph) const {
    if (const int slot = AsciiSlot(glyph); slot != kNotAscii) return m_asciiAdvances[slot];
    auto [it, added] = m_advances.try_emplace(glyph, 0);
    if (added) {
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&m_info->font, glyph, &it->second, &lsb);
    }
    return it->second;
}

int Font::Kerning(int left, int right) const {
    if (left <= 0 || right <= 0) return 0;
    const int leftSlot = AsciiSlot(left);
    const int rightSlot = AsciiSlot(right);
    if (leftSlot != kNotAscii && rightSlot != kNotAscii) {
        // The row is the left character and the column the right: slots 65 and 86 give 65 * 128 +
        // 86 = 8406.
        int16_t& cached = m_asciiKerning[leftSlot * kAscii + rightSlot];
        if (cached == kUnknownKerning) {
            const int kerning = stbtt_GetGlyphKernAdvance(&m_info->font, left, right);
            // The lower bound is one above INT16_MIN, which is reserved for pairs not yet asked.
            cached = static_cast<int16_t>(std::clamp(kerning, INT16_MIN + 1, INT16_MAX));
        }
        return cached;
    }
    // TrueType glyph indices fit in 16 bits, so each ordered pair has its own key: 3 then 5 gives
    // 196613, and 5 then 3 a different one.
    const uint32_t key = (static_cast<uint32_t>(left) << 16) | (static_cast<uint32_t>(right) & 0xffffu);
    auto [it, added] = m_kerning.try_emplace(key, 0);
    if (added) it->second = stbtt_GetGlyphKernAdvance(&m_info->font, left, right);
    return it->second;
}

Font::Box Font::GlyphBox(int glyph, float scale) const {
    Box box;
    stbtt_GetGlyphBitmapBox(&m_info->font, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

// Pass the scale that was given to GlyphBox, or the bitmap will not fit the box measured there.
void Font::Rasterise(int glyph, float scale, uint8_t* out, int width, int height, int stride) const {
    stbtt_MakeGlyphBitmap(&m_info->font, out, width, height, stride, scale, scale, glyph);
}

const Font* FontLibrary::Get(FontStyle style) {
    const auto index = static_cast<size_t>(style);
    if (!m_tried[index]) {
        // Set before loading, so a failure is remembered and later calls return null without
        // touching the disk again.
        m_tried[index] = true;
        const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        m_fonts[index] = Font::Load(m_folder + "/" + file, static_cast<int>(index));
    }
    return m_fonts[index].get();
}

}  // namespace engine
