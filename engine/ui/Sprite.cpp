/*
 * Reads sprites described as lists of vector shapes and draws them into RGBA images. The codecs
 * bound list lengths and pixel size while decoding, and Texture() rasterises on its first call and
 * keeps the image. RasteriseShapes takes the shapes in order: ShapeBounds limits the pixels
 * visited, ShapeDistance gives each pixel centre a signed distance, and that becomes coverage
 * blended over what is already there. Blending runs in premultiplied floats, which are turned back
 * into straight colour bytes at the end.
 */
#include "engine/ui/Sprite.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <atomic>

namespace engine {

template <> struct Codec<SpritePoints> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, SpritePoints& v, DecodeContext& c) {
        // Checked before the elements are decoded, so an oversized list is refused without being
        // built.
        if (!j.is_array() || j.size() > kMaxShapePoints) {
            c.Fail("expected a list of at most " + std::to_string(kMaxShapePoints) + " points");
        }
        Codec<std::vector<Vector2>>::Decode(j, v.items, c);
    }
    static Json Encode(const SpritePoints& v) { return Codec<std::vector<Vector2>>::Encode(v.items); }
};

template <> struct Codec<SpriteShapeList> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, SpriteShapeList& v, DecodeContext& c) {
        if (!j.is_array() || j.size() > kMaxSpriteShapes) {
            c.Fail("expected a list of at most " + std::to_string(kMaxSpriteShapes) + " shapes");
        }
        Codec<std::vector<SpriteShape>>::Decode(j, v.items, c);
    }
    static Json Encode(const SpriteShapeList& v) { return Codec<std::vector<SpriteShape>>::Encode(v.items); }
};

template <> struct Codec<SpritePixelSize> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, SpritePixelSize& v, DecodeContext& c) {
        const std::string expected = "expected [width, height], whole numbers of pixels from 1 to " +
                                     std::to_string(kMaxSpritePixels);
        // The lines below rely on Fail not returning, since they index both elements and read them
        // as integers. A value such as 64.0 is refused because it is stored as a floating-point
        // number.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) c.Fail(expected);
        const auto w = j[0].get<int64_t>(), h = j[1].get<int64_t>();
        // The range is tested in 64 bits before narrowing to int; otherwise 4294967297 could wrap
        // to 1 and pass.
        if (w < 1 || h < 1 || w > kMaxSpritePixels || h > kMaxSpritePixels) c.Fail(expected);
        v.width = static_cast<int>(w);
        v.height = static_cast<int>(h);
    }
    static Json Encode(const SpritePixelSize& v) { return Json::array({v.width, v.height}); }
};

void SpriteShape::Describe(Fields<SpriteShape>& f) {
    f("shape", &SpriteShape::shape)("color", &SpriteShape::color)("rect", &SpriteShape::rect)(
        "center", &SpriteShape::center)("radius", &SpriteShape::radius)("thickness", &SpriteShape::thickness)(
        "softness", &SpriteShape::softness)("points", &SpriteShape::points);
}

void Sprite::Describe(Fields<Sprite>& f) {
    f("size", &Sprite::size)("border", &Sprite::border)("shapes", &Sprite::shapes);
}

namespace {
// Atomic, so sprites constructed on different threads still draw different numbers. The increment
// comes before the read, so the first serial is 1.
std::atomic<uint64_t> s_nextSerial {0};
}  // namespace

Sprite::Sprite() : m_serial(++s_nextSerial) {}

// Delegates to the default constructor for the serial. Sizes are clamped to the range the codec
// accepts, so a width of 0 becomes 1 instead of failing.
Sprite::Sprite(int width, int height, std::vector<SpriteShape> shapeList, Vector4 sliceBorder) : Sprite() {
    size.width = std::clamp(width, 1, kMaxSpritePixels);
    size.height = std::clamp(height, 1, kMaxSpritePixels);
    border = sliceBorder;
    shapes.items = std::move(shapeList);
}

const Image2D& Sprite::Texture() const {
    // The image is kept once drawn, so this method does not redraw for later changes to the shapes
    // or size.
    if (!m_texture) {
        m_texture = std::make_shared<Image2D>();
        RasteriseShapes(shapes.items, size.width, size.height, *m_texture);
    }
    return *m_texture;
}

namespace {

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // Clamping t makes points beyond an end measure to that end, which gives polylines round caps:
    // from (0,0) to (10,0), the point (13,4) has t 1.3, clamped to 1, and distance 5. A segment of
    // zero length uses t 0 to avoid dividing by zero.
    const float t = lengthSq > 0.f ? Clamp01(glm::dot(p - a, ab) / lengthSq) : 0.f;
    return glm::length(p - (a + ab * t));
}

float BoxDistance(Vector2 p, Vector2 center, Vector2 half, float radius) {
    // Shrinks the box by the radius, measures to that, then takes the radius off again, which
    // rounds the corners. With half size (10,5), radius 0 and the centre at the origin, (13,9)
    // gives q (3,4) and distance 5; (8,0) gives q (-2,-5) and distance -2, the nearest side.
    const Vector2 q = glm::abs(p - center) - half + radius;
    return glm::length(glm::max(q, Vector2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Signed distance in pixels, negative inside.
float ShapeDistance(const SpriteShape& s, Vector2 p) {
    switch (s.shape) {
        case SpriteShapeKind::Rect:
        case SpriteShapeKind::RoundedRect: {
            const Vector2 half(std::max(s.rect.z, 0.f) * 0.5f, std::max(s.rect.w, 0.f) * 0.5f);
            // The radius cannot exceed half the shorter side: a 40 x 20 box asked for 50 uses 10.
            const float radius = s.shape == SpriteShapeKind::Rect ? 0.f : Clamp(s.radius, 0.f, std::min(half.x, half.y));
            return BoxDistance(p, Vector2(s.rect.x, s.rect.y) + half, half, radius);
        }
        case SpriteShapeKind::Circle: return glm::length(p - s.center) - s.radius;
        // Distance to the circle line less half the thickness: radius 20 and thickness 4 fill the
        // band from 18 to 22.
        case SpriteShapeKind::Ring: return std::fabs(glm::length(p - s.center) - s.radius) - s.thickness * 0.5f;
        case SpriteShapeKind::Polygon: {
            const auto& pts = s.points.items;
            if (pts.size() < 3) return kInfinity;
            float distance = kInfinity;
            bool inside = false;
            // Walks the edges with j one behind i, starting from the last point so the outline
            // closes. Each edge crossed to the right of p flips inside, so regions wound over
            // twice count as outside. The y test skips horizontal edges, which keeps the division
            // below away from zero.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                distance = std::min(distance, SegmentDistance(p, pts[j], pts[i]));
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
                    inside = !inside;
                }
            }
            return inside ? -distance : distance;
        }
        case SpriteShapeKind::Polyline: {
            const auto& pts = s.points.items;
            float distance = kInfinity;
            // A single point has no segment and is drawn as a dot as wide as the thickness; an
            // empty list stays at infinity and covers nothing.
            if (pts.size() == 1) distance = glm::length(p - pts[0]);
            for (size_t i = 1; i < pts.size(); ++i) distance = std::min(distance, SegmentDistance(p, pts[i - 1], pts[i]));
            return distance - s.thickness * 0.5f;
        }
    }
    return kInfinity;
}

// Pixels a shape can touch: its extent plus the blur.
void ShapeBounds(const SpriteShape& s, float& x0, float& y0, float& x1, float& y1) {
    // Coverage reaches zero half a softness outside the outline, so growing by the full softness
    // plus a pixel leaves room to spare.
    float grow = std::max(s.softness, 0.f) + 1.f;
    switch (s.shape) {
        case SpriteShapeKind::Rect:
        case SpriteShapeKind::RoundedRect:
            x0 = s.rect.x, y0 = s.rect.y, x1 = s.rect.x + s.rect.z, y1 = s.rect.y + s.rect.w;
            break;
        case SpriteShapeKind::Circle:
        case SpriteShapeKind::Ring: {
            const float r = s.radius + (s.shape == SpriteShapeKind::Ring ? s.thickness * 0.5f : 0.f);
            x0 = s.center.x - r, y0 = s.center.y - r, x1 = s.center.x + r, y1 = s.center.y + r;
            break;
        }
        case SpriteShapeKind::Polygon:
        case SpriteShapeKind::Polyline:
            // With no points the box stays inverted, and the caller's fx0 < fx1 test skips the
            // shape.
            x0 = y0 = kInfinity;
            x1 = y1 = -kInfinity;
            for (const Vector2& q : s.points.items) {
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            }
            if (s.shape == SpriteShapeKind::Polyline) grow += s.thickness * 0.5f;
            break;
    }
    x0 -= grow, y0 -= grow, x1 += grow, y1 += grow;
}

}  // namespace

void RasteriseShapes(const std::vector<SpriteShape>& shapes, int width, int height, Image2D& out) {
    width = std::clamp(width, 1, kMaxSpritePixels);
    height = std::clamp(height, 1, kMaxSpritePixels);
    std::vector<Vector4> premultiplied(static_cast<size_t>(width) * height, Vector4(0.f));
    for (const SpriteShape& s : shapes) {
        float fx0 = 0.f, fy0 = 0.f, fx1 = 0.f, fy1 = 0.f;   // an unknown kind stays an empty box and is skipped
        ShapeBounds(s, fx0, fy0, fx1, fy1);
        if (!(fx0 < fx1) || !(fy0 < fy1)) continue;   // also NaN
        // Limits the box to the image: x from -30 to 12.4 on a 64 pixel width visits columns 0 to
        // 12, as x1 is exclusive.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::max(fx0, -1.f))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::max(fy0, -1.f))));
        const int x1 = std::min(width, static_cast<int>(std::ceil(std::min(fx1, static_cast<float>(width)))));
        const int y1 = std::min(height, static_cast<int>(std::ceil(std::min(fy1, static_cast<float>(height)))));
        // The floor avoids dividing by zero and leaves a practically hard edge.
        const float softness = std::max(s.softness, 0.01f);
        const Vector4 color(s.color.r, s.color.g, s.color.b, Clamp01(s.color.a));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float d = ShapeDistance(s, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                // The blur is centred on the outline: with softness 2, distances of -1, 0 and 0.5
                // give 1, 0.5 and 0.25 before alpha.
                const float coverage = Clamp01(0.5f - d / softness) * color.a;
                if (coverage <= 0.f) continue;
                Vector4& dst = premultiplied[static_cast<size_t>(y) * width + x];
                // Later shapes go on top: opaque red at coverage 0.5 over opaque blue gives (0.5,
                // 0, 0.5, 1).
                dst = Vector4(Vector3(color) * coverage, coverage) + dst * (1.f - coverage);
            }
        }
    }
    // Transparent pixels take the first shape's colour, so filtering at edges does not darken toward black.
    const Vector3 fill = shapes.empty() ? Vector3(1.f) : Vector3(shapes[0].color.r, shapes[0].color.g, shapes[0].color.b);
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); };
    for (size_t i = 0; i < premultiplied.size(); ++i) {
        const Vector4& p = premultiplied[i];
        // Divides alpha back out, so (0.25, 0, 0, 0.25) is stored as full red with alpha 64. Below
        // the threshold the division would magnify rounding errors, and the alpha byte is 0
        // anyway.
        const Vector3 rgb = p.w > 1e-4f ? Vector3(p) / p.w : fill;
        out.rgba[i * 4 + 0] = byte(rgb.x);
        out.rgba[i * 4 + 1] = byte(rgb.y);
        out.rgba[i * 4 + 2] = byte(rgb.z);
        out.rgba[i * 4 + 3] = byte(p.w);
    }
    // Raised after the pixels are written, so a changed version goes with the finished image.
    ++out.version;
}

}  // namespace engine
