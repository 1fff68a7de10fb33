#pragma once
// Images the UI draws, made of simple shapes rasterised at start-up (rounded rectangles, circles, rings,
// polygons, strokes), so the repository carries no picture files. A sprite comes from code (BuiltinSprites.h)
// or from content as a data asset:
//
//   {"data": "Sprite", "values": {"size": [64, 64], "border": [20, 20, 20, 20],
//     "shapes": [{"shape": "RoundedRect", "rect": [1, 1, 62, 62], "radius": 18, "color": "#ffffff"}]}}
//
// Shape coordinates are pixels of the sprite with the origin at its top-left corner. Colours are composited in
// order; the texture keeps straight (not premultiplied) alpha. Sizes and counts are bounded (512 x 512 pixels,
// 32 shapes, 64 points per shape), so content cannot ask for unbounded work.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"

#include <memory>
#include <vector>

namespace engine {

enum class SpriteShapeKind { Rect, RoundedRect, Circle, Ring, Polygon, Polyline };

template <> struct EnumNames<SpriteShapeKind> {
    static constexpr std::pair<SpriteShapeKind, std::string_view> values[] = {
        {SpriteShapeKind::Rect, "Rect"},       {SpriteShapeKind::RoundedRect, "RoundedRect"},
        {SpriteShapeKind::Circle, "Circle"},   {SpriteShapeKind::Ring, "Ring"},
        {SpriteShapeKind::Polygon, "Polygon"}, {SpriteShapeKind::Polyline, "Polyline"}};
};

inline constexpr int kMaxSpritePixels = 512;
inline constexpr size_t kMaxSpriteShapes = 32;
inline constexpr size_t kMaxShapePoints = 64;

struct SpritePoints {
    std::vector<Vector2> items;   // at most kMaxShapePoints
};

struct SpriteShape {
    static void Describe(Fields<SpriteShape>& f);
    SpriteShapeKind shape = SpriteShapeKind::Rect;
    Color color = Color::White();
    Vector4 rect {0.f, 0.f, 0.f, 0.f};   // Rect, RoundedRect: x, y, width, height
    Vector2 center {0.f, 0.f};           // Circle, Ring
    float radius = 0.f;                  // RoundedRect corners, Circle, Ring
    float thickness = 1.f;               // Ring, Polyline: stroke width
    float softness = 1.f;                // edge blur in pixels (1 = plain anti-aliasing)
    SpritePoints points;                 // Polygon, Polyline
};

struct SpriteShapeList {
    std::vector<SpriteShape> items;   // at most kMaxSpriteShapes
};

struct SpritePixelSize {
    int width = 1, height = 1;   // 1..kMaxSpritePixels
};

struct Sprite {
    static void Describe(Fields<Sprite>& f);
    SpritePixelSize size;
    Vector4 border {0.f, 0.f, 0.f, 0.f};   // left, bottom, right, top: pixels kept unstretched when sliced
    SpriteShapeList shapes;

    Sprite();
    Sprite(int width, int height, std::vector<SpriteShape> shapeList, Vector4 sliceBorder = {0.f, 0.f, 0.f, 0.f});
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Rasterised on first use and kept.
    const Image2D& Texture() const;
    Vector2 PixelSize() const { return {static_cast<float>(size.width), static_cast<float>(size.height)}; }
    // Unique in the process (a texture cache key that an address reused by a later sprite cannot fool).
    uint64_t Serial() const { return m_serial; }

private:
    mutable std::shared_ptr<Image2D> m_texture;
    uint64_t m_serial;
};

// Draws the shapes into a width x height RGBA image (straight alpha).
void RasteriseShapes(const std::vector<SpriteShape>& shapes, int width, int height, Image2D& out);

}  // namespace engine
