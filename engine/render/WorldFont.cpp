/*
 * Turns a TrueType file into a glyph atlas and lays out UTF-8 text as quads that sample it. Load
 * does the work that can fail and fills the glyph tables; LineWidth and Layout then only read
 * them. Both decode with NextCodepoint and look up with GlyphIndex, so a character outside the two
 * packed ranges is measured and drawn as '?'. Layout places a line by its LineWidth, so the two
 * must advance in the same way.
 */
#include "engine/render/WorldFont.h"

#include <stb_truetype.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

constexpr int kAtlasSize = 512;
constexpr uint32_t kAsciiFirst = 32, kAsciiCount = 95;      // ' ' .. '~'
constexpr uint32_t kLatinFirst = 160, kLatinCount = 96;     // no-break space .. 'ÿ'
constexpr uintmax_t kMaxFontFileSize = 32u << 20;

// Decodes one UTF-8 sequence at text[i] and moves i past it; malformed bytes come out as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    // Counts the continuation bytes the lead byte announces; -1 marks a stray continuation byte
    // (0x80 to 0xBF).
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead's payload bits. For 'é', bytes C3 A9: C3 & 1F = 3, then (3 << 6) |
    // 29 = E9, which is 233.
    uint32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so it is decoded afresh as the start of the next
        // character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

// info points into file's bytes, so file must live as long as info and must not be resized after
// stbtt_InitFont.
struct WorldFont::Glyphs {
    std::vector<unsigned char> file;
    stbtt_fontinfo info {};
    float scale = 1.f;
    std::vector<stbtt_packedchar> ascii = std::vector<stbtt_packedchar>(kAsciiCount);
    std::vector<stbtt_packedchar> latin = std::vector<stbtt_packedchar>(kLatinCount);
};

WorldFont::WorldFont() : m_glyphs(std::make_unique<Glyphs>()) {}
// Defined here, where Glyphs is complete, because destroying the owning pointer needs the full
// type.
WorldFont::~WorldFont() = default;

// Returns null with error set on failure; on success error is left untouched.
std::unique_ptr<WorldFont> WorldFont::Load(const std::string& path, float pixelHeight, std::string& error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the font " + path + ": " + ec.message();
        return nullptr;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size == 0 || size > kMaxFontFileSize) {
        error = "the font " + path + " is empty or too large";
        return nullptr;
    }
    std::unique_ptr<WorldFont> font(new WorldFont());
    Glyphs& g = *font->m_glyphs;
    g.file.resize(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(g.file.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(g.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&g.info, g.file.data(), offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    g.scale = stbtt_ScaleForPixelHeight(&g.info, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&g.info, &ascent, &descent, &lineGap);
    font->m_ascent = static_cast<float>(ascent) * g.scale;
    font->m_descent = static_cast<float>(descent) * g.scale;
    font->m_lineGap = static_cast<float>(lineGap) * g.scale;

    std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
    stbtt_pack_context pack;
    // A stride of 0 means tightly packed rows; the 1 pixel of padding keeps filtering from picking
    // up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        error = "cannot start packing glyphs";
        return nullptr;
    }
    // No oversampling: 48 px glyphs already fill half the atlas, and the renderer mipmaps it for small text.
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = g.ascii.data();
    ranges[1].font_size = pixelHeight;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = g.latin.data();
    const int packed = stbtt_PackFontRanges(&pack, g.file.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "the glyphs of " + path + " do not fit the atlas";
        return nullptr;
    }

    Image2D& atlas = font->m_atlas;
    atlas.width = kAtlasSize;
    atlas.height = kAtlasSize;
    atlas.rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        // Colour is white throughout and coverage goes to alpha, so filtered glyph edges do not
        // darken.
        atlas.rgba[i * 4 + 0] = 255;
        atlas.rgba[i * 4 + 1] = 255;
        atlas.rgba[i * 4 + 2] = 255;
        atlas.rgba[i * 4 + 3] = alpha[i];
    }
    return font;
}

// Maps both ranges onto one index: 0 to 94 is ASCII, 95 to 190 Latin. 'é' (233) gives 95 + 233 -
// 160 = 168, and the '?' fallback gives 31.
int WorldFont::GlyphIndex(uint32_t cp) const {
    if (cp >= kAsciiFirst && cp < kAsciiFirst + kAsciiCount) return static_cast<int>(cp - kAsciiFirst);
    if (cp >= kLatinFirst && cp < kLatinFirst + kLatinCount) return static_cast<int>(kAsciiCount + cp - kLatinFirst);
    return static_cast<int>('?' - kAsciiFirst);
}

float WorldFont::LineWidth(std::string_view line) const {
    float width = 0.f;
    uint32_t previous = 0;
    for (size_t i = 0; i < line.size();) {
        const uint32_t cp = NextCodepoint(line, i);
        if (cp == '\n') break;
        const int index = GlyphIndex(cp);
        const stbtt_packedchar& c = index < static_cast<int>(kAsciiCount) ? m_glyphs->ascii[index]
                                                                         : m_glyphs->latin[index - kAsciiCount];
        if (previous) {
            // Kerning comes in unscaled font units, while xadvance is already in pixels.
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(&m_glyphs->info, static_cast<int>(previous),
                                                                      static_cast<int>(cp))) * m_glyphs->scale;
        }
        width += c.xadvance;
        previous = cp;
    }
    return width;
}

void WorldFont::Layout(std::string_view text, float align, std::vector<Quad>& out) const {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const float lineStep = LineHeight() + m_lineGap;
    const float blockHeight = LineHeight() + lineStep * static_cast<float>(lines - 1);
    // Baselines in stb's y-down pixels, with the block's top at -blockHeight / 2.
    float baseline = -blockHeight * 0.5f + m_ascent;

    size_t lineStart = 0;
    // The <= lets empty text or a trailing newline still yield its empty last line, matching the
    // count above; the next lineStart is then size + 1, which ends the loop.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        float x = -LineWidth(line) * align;
        float y = baseline;
        uint32_t previous = 0;
        for (size_t i = 0; i < line.size();) {
            const uint32_t cp = NextCodepoint(line, i);
            const int index = GlyphIndex(cp);
            const bool ascii = index < static_cast<int>(kAsciiCount);
            const stbtt_packedchar* chars = ascii ? m_glyphs->ascii.data() : m_glyphs->latin.data();
            if (previous) {
                x += static_cast<float>(stbtt_GetCodepointKernAdvance(&m_glyphs->info, static_cast<int>(previous),
                                                                      static_cast<int>(cp))) * m_glyphs->scale;
            }
            stbtt_aligned_quad q;
            // Also advances x past the glyph; the final 0 keeps fractional positions instead of
            // snapping to whole pixels.
            stbtt_GetPackedQuad(chars, kAtlasSize, kAtlasSize, ascii ? index : index - static_cast<int>(kAsciiCount),
                                &x, &y, &q, 0);
            // Negating y turns stb's y-down box into y-up, so y1 becomes the lower edge. A space
            // has no area and adds no quad, though x has already moved on.
            if (q.x1 > q.x0 && q.y1 > q.y0) out.push_back({q.x0, -q.y1, q.x1, -q.y0, q.s0, q.s1, q.t0, q.t1});
            previous = cp;
        }
        baseline += lineStep;
        lineStart = lineEnd + 1;
    }
}

}  // namespace engine
