#pragma once
// One texture for most of the UI, so a whole canvas draws in few commands:
//   - glyphs, rasterised the first time a (font, glyph, pixel size) is asked for and reused after that, so a text
//     that changes every frame costs no rasterising once its characters are known; sizes are rounded to buckets
//     (whole pixels up to 64, then coarser steps) so nearby sizes share glyphs;
//   - sprites up to 256 pixels a side, copied in on first use (larger ones keep their own texture);
//   - a block of white pixels for untextured images.
// When the texture runs out of room it grows (taller); everything built with its old texture coordinates must
// rebuild, which Generation() tells. When it cannot grow any more it starts over empty (also a new generation).

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Font;
struct Sprite;

struct AtlasGlyph {
    int x = 0, y = 0;           // cell in the texture, pixels (the cell has a transparent border)
    int width = 0, height = 0;  // 0 for glyphs without pixels (space)
    int left = 0, top = 0;      // cell corner relative to the pen on the baseline, pixels, y down
};

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;   // pixels of the texture
};

class UIAtlas {
public:
    explicit UIAtlas(int width = 1024, int height = 256, int maxHeight = 4096);

    const Image2D& Texture() const { return *m_image; }
    uint32_t Generation() const { return m_generation; }
    Vector2 WhiteUV() const { return {1.5f / m_image->width, 1.5f / m_image->height}; }
    Vector2 UV(int x, int y) const {
        return {static_cast<float>(x) / m_image->width, static_cast<float>(y) / m_image->height};
    }

    AtlasGlyph Get(const Font& font, int glyph, int bucketPixels);
    // Where the sprite's pixels are in the texture; null for sprites too large to share it.
    const AtlasRegion* SpriteRegion(const Sprite& sprite);
    static constexpr int kMaxSharedSprite = 256;
    int RasterisedCount() const { return m_rasterised; }   // glyphs rasterised since start-up

    // The pixel size glyphs are rasterised at for text drawn `pixels` high.
    static int BucketFor(float pixels);

private:
    bool Allocate(int width, int height, int& x, int& y);
    void Reset();

    struct Shelf {
        int y, height, used;
    };
    std::shared_ptr<Image2D> m_image;
    int m_maxHeight;
    std::vector<Shelf> m_shelves;
    int m_nextShelfY = 0;
    uint32_t m_generation = 1;
    int m_rasterised = 0;
    // Sorted by key, with room kept for a few hundred glyphs: a new glyph in play takes no memory.
    std::vector<std::pair<uint64_t, AtlasGlyph>> m_glyphs;
    std::unordered_map<uint64_t, AtlasRegion> m_sprites;   // by sprite serial
    std::vector<uint8_t> m_scratch;
};

}  // namespace engine
