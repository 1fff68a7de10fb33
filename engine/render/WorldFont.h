#pragma once
// The font of world-space text: a TrueType file rasterised once into a glyph atlas (printable ASCII and
// Latin-1), and line layout into textured quads. Texts that change every frame (damage numbers) only lay out
// quads again; nothing is rasterised per frame.

#include "engine/render/DrawList2D.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WorldFont {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null with `error` set when the file is missing, too large, not a font or its glyphs do not fit the atlas.
    static std::unique_ptr<WorldFont> Load(const std::string& path, float pixelHeight, std::string& error);
    ~WorldFont();

    // A glyph quad in font pixels, x to the right and y up: (x0, y0) bottom-left, (x1, y1) top-right. Texture
    // coordinates address the atlas, whose row v = 0 is at the top.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, u1, vTop, vBottom;
    };

    // Lays out the UTF-8 text; '\n' starts a new line. Lines are aligned by `align` (0 left, 0.5 centre,
    // 1 right) about x = 0, and the whole block is centred vertically on y = 0. Characters the atlas lacks are
    // drawn as '?'.
    void Layout(std::string_view text, float align, std::vector<Quad>& out) const;
    float LineWidth(std::string_view line) const;
    float LineHeight() const { return m_ascent - m_descent; }   // pixels

    const Image2D& Atlas() const { return m_atlas; }

private:
    struct Glyphs;
    WorldFont();
    int GlyphIndex(uint32_t codepoint) const;

    std::unique_ptr<Glyphs> m_glyphs;
    Image2D m_atlas;
    float m_ascent = 0.f, m_descent = 0.f, m_lineGap = 0.f;
};

}  // namespace engine
