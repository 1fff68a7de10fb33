/*
 * Turns an image's settings into quads or a triangle fan. Rebuild first records the inputs it
 * builds from, which InputsChanged later compares, then picks the texture area: a flat point in
 * the atlas, the sprite's region there, or the sprite's own texture. That choice is kept in
 * m_inAtlas, which Texture and UsesAtlas read until the next build. The builders then map uv0 to
 * the top left of the rect and uv1 to the bottom right.
 */
#include "engine/ui/Image.h"

#include "engine/content/Fields.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void Image::Describe(Fields<Image>& f) {
    DescribeGraphic(f);
    f("m_sprite", &Image::m_sprite)("m_type", &Image::m_type)("m_preserveAspect", &Image::m_preserveAspect)(
        "m_pixelsPerUnitMultiplier", &Image::m_pixelsPerUnitMultiplier)("m_fillMethod", &Image::m_fillMethod)(
        "m_fillOrigin", &Image::m_fillOrigin)("m_fillClockwise", &Image::m_fillClockwise)(
        "m_fillAmount", &Image::m_fillAmount);
}

Image::Inputs Image::CurrentInputs() const {
    return {m_sprite.Get(), m_type, m_preserveAspect, m_pixelsPerUnitMultiplier,
            m_fillMethod, m_fillOrigin, m_fillClockwise, m_fillAmount};
}

bool Image::InputsChanged(const BuildContext&) const { return !(CurrentInputs() == m_built); }

const Image2D* Image::Texture(const BuildContext& context) const {
    return m_sprite && !m_inAtlas ? &m_sprite->Texture() : &context.atlas.Texture();
}

void Image::Rebuild(const BuildContext& context, UIMesh& mesh) {
    mesh.Reserve(9);   // a sliced image's nine quads, the most any kind of image draws: a fill that moves reuses it
    m_built = CurrentInputs();
    const UIRect rect = GetRectTransform().Rect();
    Vector2 uv0(0.f, 0.f), uv1(1.f, 1.f);
    m_inAtlas = false;
    if (!m_sprite) {
        // Both corners are the same point, so interpolation lands there for all vertices and only
        // the colour shows.
        uv0 = uv1 = context.atlas.WhiteUV();
    } else if (const AtlasRegion* region = context.atlas.SpriteRegion(*m_sprite)) {
        m_inAtlas = true;
        uv0 = context.atlas.UV(region->x, region->y);
        uv1 = context.atlas.UV(region->x + region->width, region->y + region->height);
    }
    // BuildSliced reads the sprite's size and borders, so a sliced image without a sprite is drawn
    // as a simple one.
    if (m_type == ImageType::Sliced && m_sprite) {
        BuildSliced(rect, uv0, uv1, mesh);
    } else if (m_type == ImageType::Filled) {
        BuildFilled(AspectRect(rect), uv0, uv1, mesh);
    } else {
        BuildSimple(AspectRect(rect), uv0, uv1, mesh);
    }
}

UIRect Image::AspectRect(const UIRect& rect) const {
    if (!m_preserveAspect || !m_sprite || rect.width <= 0.f || rect.height <= 0.f) return rect;
    const Vector2 size = m_sprite->PixelSize();
    const float spriteAspect = size.x / size.y;
    UIRect r = rect;
    // The rect is too wide for the sprite, so height decides. A square sprite in a 300 by 100 rect
    // becomes 100 wide and moves right by (300 - 100) / 2 = 100.
    if (rect.width / rect.height > spriteAspect) {
        r.width = rect.height * spriteAspect;
        r.x += (rect.width - r.width) * 0.5f;
    } else {
        r.height = rect.width / spriteAspect;
        r.y += (rect.height - r.height) * 0.5f;
    }
    return r;
}

void Image::BuildSimple(const UIRect& rect, Vector2 uv0, Vector2 uv1, UIMesh& mesh) const {
    if (rect.width <= 0.f || rect.height <= 0.f) return;
    mesh.AddQuad(rect.Min(), rect.Max(), uv0, uv1);
}

void Image::BuildSliced(const UIRect& rect, Vector2 uv0, Vector2 uv1, UIMesh& mesh) const {
    if (rect.width <= 0.f || rect.height <= 0.f) return;
    const Vector2 pixels = m_sprite->PixelSize();
    // The order is left, bottom, right, top. The clamp to the sprite's size keeps the texture
    // fractions below within 0 to 1.
    const Vector4 border = glm::clamp(m_sprite->border, Vector4(0.f), Vector4(pixels.x, pixels.y, pixels.x, pixels.y));
    const float perUnit = m_pixelsPerUnitMultiplier > 0.f ? m_pixelsPerUnitMultiplier : 1.f;
    float left = border.x / perUnit, bottom = border.y / perUnit, right = border.z / perUnit, top = border.w / perUnit;
    // Borders wider than the rect shrink together, keeping their proportions.
    if (left + right > rect.width && left + right > 0.f) {
        // Two 18-unit borders in a 20-unit rect give k = 20 / 36, so they become 10 each and the
        // middle column has no width.
        const float k = rect.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.f) {
        const float k = rect.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.YMax(), rect.YMax() - top, rect.y + bottom, rect.y};   // top to bottom, like v
    auto u = [&](float f) { return LerpUnclamped(uv0.x, uv1.x, f); };
    auto v = [&](float f) { return LerpUnclamped(uv0.y, uv1.y, f); };
    // These use the border in sprite pixels, not the scaled widths above, so a shrunken corner
    // still shows its whole artwork.
    const float us[4] = {uv0.x, u(border.x / pixels.x), u(1.f - border.z / pixels.x), uv1.x};
    const float vs[4] = {uv0.y, v(border.w / pixels.y), v(1.f - border.y / pixels.y), uv1.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A zero border or a collapsed middle leaves cells without area; they add no quad.
            if (xs[col + 1] <= xs[col] || ys[row] <= ys[row + 1]) continue;
            mesh.AddQuad({xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]});
        }
    }
}

void Image::BuildFilled(const UIRect& rect, Vector2 uv0, Vector2 uv1, UIMesh& mesh) const {
    const float amount = Clamp01(m_fillAmount);
    if (amount <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return;
    // Texture coordinates follow positions linearly over the rect (v runs top to bottom).
    auto uvAt = [&](Vector2 p) {
        const float fx = (p.x - rect.x) / rect.width, fy = (p.y - rect.y) / rect.height;
        // fy grows upwards, so 0 gives uv1.y at the bottom and 1 gives uv0.y at the top.
        return Vector2(LerpUnclamped(uv0.x, uv1.x, fx), LerpUnclamped(uv1.y, uv0.y, fy));
    };
    auto quad = [&](Vector2 min, Vector2 max) {
        const Vector2 a = uvAt({min.x, max.y}), b = uvAt({max.x, min.y});
        mesh.AddQuad(min, max, a, b);
    };
    switch (m_fillMethod) {
        case FillMethod::Horizontal: {
            const float w = rect.width * amount;
            // A value other than 1 fills from the left. With a width of 200 and an amount of 0.3,
            // the quad is 60 wide.
            if (m_fillOrigin == 1) {
                quad({rect.XMax() - w, rect.y}, rect.Max());
            } else {
                quad(rect.Min(), {rect.x + w, rect.YMax()});
            }
            return;
        }
        case FillMethod::Vertical: {
            const float h = rect.height * amount;
            if (m_fillOrigin == 1) {
                quad({rect.x, rect.YMax() - h}, rect.Max());
            } else {
                quad(rect.Min(), {rect.XMax(), rect.y + h});
            }
            return;
        }
        case FillMethod::Radial360: break;
    }
    // A fan from the centre through the rect's outline, from the origin direction around by amount * 360.
    const Vector2 center = rect.Center();
    const Vector2 half = rect.Size() * 0.5f;
    // Angles grow anticlockwise from the right with y up: bottom, right, top, left. An origin out
    // of range is clamped to the nearest entry.
    const float startAngles[4] = {-90.f, 0.f, 90.f, 180.f};
    const float start = startAngles[Clamp(m_fillOrigin, 0, 3)] * kDeg2Rad;
    const float direction = m_fillClockwise ? -1.f : 1.f;
    const float sweep = amount * 2.f * kPi;
    auto outline = [&](float angle) {
        const Vector2 d(std::cos(angle), std::sin(angle));
        // The ray from the centre ends at whichever side it meets first, hence the smaller
        // distance. A component near zero never reaches its side, so infinity lets the other axis
        // decide and avoids the division.
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : kInfinity;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : kInfinity;
        return center + d * std::min(tx, ty);
    };
    // The angle of the top right corner; the others mirror it. It is 45 degrees only for a square.
    const float cornerAngle = std::atan2(half.y, half.x);
    const float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2.f * kPi - cornerAngle};
    // Points along the sweep: its two ends and every corner passed on the way, in order.
    float steps[6];
    int count = 0;
    steps[count++] = 0.f;
    float passed[4];
    int passedCount = 0;
    for (float c : corners) {
        float along = (c - start) * direction;   // how far along the sweep the corner lies
        // Wrapping turns a negative distance into one along the sweep. Clockwise from the bottom,
        // the bottom left corner of a square gives (225 + 90) * -1 = -315 degrees, which becomes
        // 45.
        along = Repeat(along, 2.f * kPi);
        // Strict comparisons leave out corners that coincide with an end, which is added
        // separately. At most four pass, so steps never exceeds its six entries.
        if (along > 0.f && along < sweep) passed[passedCount++] = along;
    }
    // The corners are listed anticlockwise from the top right, while the fan needs them in order
    // from the start angle.
    std::sort(passed, passed + passedCount);
    for (int i = 0; i < passedCount; ++i) steps[count++] = passed[i];
    steps[count++] = sweep;
    const uint32_t centerIndex = mesh.AddVertex(center, uvAt(center));
    uint32_t previous = 0;
    for (int i = 0; i < count; ++i) {
        const Vector2 p = outline(start + direction * steps[i]);
        const uint32_t index = mesh.AddVertex(p, uvAt(p));
        // The first outline point has no predecessor. A clockwise quarter from the bottom of a
        // square has steps 0, 45 and 90 degrees, which makes two triangles.
        if (i > 0) mesh.AddTriangle(centerIndex, previous, index);
        previous = index;
    }
}

}  // namespace engine
