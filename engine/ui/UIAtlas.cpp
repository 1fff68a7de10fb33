/*
 * Packs glyph bitmaps and small sprites into one RGBA image on shelves: rows of fixed height,
 * filled left to right and stacked downwards. Both lookups try their cache first, then ask
 * Allocate for a cell; if that fails they empty the whole atlas and try once more. Two counters
 * tell users what changed: the image version goes up when pixels are written, the generation when
 * texture coordinates handed out earlier no longer hold.
 */
#include "engine/ui/UIAtlas.h"

#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kWhiteSize = 4;
constexpr int kPadding = 1;   // transparent pixels around each glyph, so filtering never bleeds between glyphs
constexpr size_t kGlyphRoom = 512;
constexpr size_t kGlyphScratch = 128 * 128;   // a glyph up to 128 pixels a side rasterises into kept room
}  // namespace

UIAtlas::UIAtlas(int width, int height, int maxHeight) : m_maxHeight(std::max(maxHeight, height)) {
    m_image = std::make_shared<Image2D>();
    m_image->width = width;
    m_image->height = height;
    m_glyphs.reserve(kGlyphRoom);
    m_scratch.reserve(kGlyphScratch);
    Reset();
}

void UIAtlas::Reset() {
    m_image->rgba.assign(static_cast<size_t>(m_image->width) * m_image->height * 4, 0);
    for (int y = 0; y < kWhiteSize; ++y) {
        // WhiteUV samples at pixel 1.5, well inside this 4 x 4 block, so filtering there reads
        // white alone.
        std::fill_n(m_image->rgba.begin() + static_cast<ptrdiff_t>(y) * m_image->width * 4, kWhiteSize * 4, 255);
    }
    m_shelves.clear();
    // Shelves start below the white block, which must stay intact for untextured images.
    m_nextShelfY = kWhiteSize;
    m_glyphs.clear();
    m_sprites.clear();
    ++m_image->version;
    ++m_generation;
}

int UIAtlas::BucketFor(float pixels) {
    // The negated test sends NaN here along with the small sizes.
    if (!(pixels > 4.f)) return 4;
    // The small tolerance keeps a size like 20.005 in bucket 20 instead of 21. The coarser steps
    // work alike: 70 becomes 72 and 130 becomes 136.
    if (pixels <= 64.f) return static_cast<int>(std::ceil(pixels - 0.01f));
    if (pixels <= 128.f) return 4 * static_cast<int>(std::ceil(pixels / 4.f - 0.001f));
    if (pixels <= 256.f) return 8 * static_cast<int>(std::ceil(pixels / 8.f - 0.001f));
    return 256;   // larger text scales these up
}

bool UIAtlas::Allocate(int width, int height, int& x, int& y) {
    if (width > m_image->width) return false;
    // The first shelf tall enough without wasting much height.
    for (Shelf& shelf : m_shelves) {
        // The height limit trades waste for reuse: a cell 12 high accepts shelves from 12 to 18
        // (12 + 4 + 2).
        if (shelf.height >= height && shelf.height <= height + height / 3 + 2 && shelf.used + width <= m_image->width) {
            x = shelf.used;
            y = shelf.y;
            shelf.used += width;
            return true;
        }
    }
    // No shelf fits, so a new one is opened at the bottom; the height doubles until it has room or
    // would pass the maximum.
    while (m_nextShelfY + height > m_image->height) {
        if (m_image->height * 2 > m_maxHeight) return false;
        // Rows run top to bottom, so growing keeps every pixel where it was; only texture coordinates change.
        m_image->height *= 2;
        m_image->rgba.resize(static_cast<size_t>(m_image->width) * m_image->height * 4, 0);
        ++m_generation;
    }
    m_shelves.push_back({m_nextShelfY, height, width});
    x = 0;
    y = m_nextShelfY;
    m_nextShelfY += height;
    return true;
}

AtlasGlyph UIAtlas::Get(const Font& font, int glyph, int bucketPixels) {
    // Font id, bucket and glyph share one key, which needs the id and the bucket to fit 16 bits
    // each. The 32-bit cast keeps a negative glyph from spilling into the upper fields.
    const uint64_t key = (static_cast<uint64_t>(font.Id()) << 48) | (static_cast<uint64_t>(bucketPixels) << 32) |
                         static_cast<uint32_t>(glyph);
    const auto byKey = [](const std::pair<uint64_t, AtlasGlyph>& entry, uint64_t k) { return entry.first < k; };
    auto at = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), key, byKey);
    if (at != m_glyphs.end() && at->first == key) return at->second;

    const float scale = font.ScaleFor(static_cast<float>(bucketPixels));
    const Font::Box box = font.GlyphBox(glyph, scale);
    AtlasGlyph entry;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (w > 0 && h > 0) {
        const int cellW = w + 2 * kPadding, cellH = h + 2 * kPadding;
        int x = 0, y = 0;
        if (!Allocate(cellW, cellH, x, y)) {
            Log::Warning("UI atlas is full at {}x{}; starting it over", m_image->width, m_image->height);
            Reset();
            // Reset emptied the vector, so the insertion point found earlier is no longer valid.
            at = m_glyphs.end();
            if (!Allocate(cellW, cellH, x, y)) {   // larger than the whole texture
                // The empty entry is remembered, so asking for this glyph again does not clear the
                // atlas again.
                m_glyphs.insert(at, {key, entry});
                return entry;
            }
        }
        m_scratch.assign(static_cast<size_t>(w) * h, 0);
        font.Rasterise(glyph, scale, m_scratch.data(), w, h, w);
        for (int row = 0; row < h; ++row) {
            uint8_t* dst = &m_image->rgba[(static_cast<size_t>(y + kPadding + row) * m_image->width + x + kPadding) * 4];
            const uint8_t* src = &m_scratch[static_cast<size_t>(row) * w];
            for (int col = 0; col < w; ++col, dst += 4) {
                // White with the coverage in alpha leaves the text's colour to the vertices.
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = src[col];
            }
        }
        // The cell includes the padding, so its corner moves out by one pixel: a glyph 10 wide
        // starting at 2 gives a cell 12 wide with left 1.
        entry = {x, y, cellW, cellH, box.x0 - kPadding, box.y0 - kPadding};
        ++m_image->version;
        ++m_rasterised;
    }
    m_glyphs.insert(at, {key, entry});
    return entry;
}

const AtlasRegion* UIAtlas::SpriteRegion(const Sprite& sprite) {
    // Map nodes stay in place when others are added, so the returned pointer holds until Reset
    // clears the map.
    if (auto it = m_sprites.find(sprite.Serial()); it != m_sprites.end()) return &it->second;
    const Image2D& source = sprite.Texture();
    const int w = source.width, h = source.height;
    if (w > kMaxSharedSprite || h > kMaxSharedSprite || w <= 0 || h <= 0) return nullptr;
    int x = 0, y = 0;
    if (!Allocate(w + 2 * kPadding, h + 2 * kPadding, x, y)) {
        Log::Warning("UI atlas is full at {}x{}; starting it over", m_image->width, m_image->height);
        Reset();
        if (!Allocate(w + 2 * kPadding, h + 2 * kPadding, x, y)) return nullptr;
    }
    // The border repeats the sprite's edge pixels, so filtering at the sprite's edge sees the sprite, not its
    // neighbours in the atlas.
    for (int row = -kPadding; row < h + kPadding; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        for (int col = -kPadding; col < w + kPadding; ++col) {
            const int sx = std::clamp(col, 0, w - 1);
            const uint8_t* src = &source.rgba[(static_cast<size_t>(sy) * w + sx) * 4];
            uint8_t* dst = &m_image->rgba[(static_cast<size_t>(y + kPadding + row) * m_image->width + x + kPadding + col) * 4];
            std::copy_n(src, 4, dst);
        }
    }
    ++m_image->version;
    // The region leaves out the border, so its coordinates cover just the sprite's own pixels.
    return &(m_sprites[sprite.Serial()] = {x + kPadding, y + kPadding, w, h});
}

}  // namespace engine
