/*
 * Checks the geometry and texture coordinates of Image meshes after a layout pass. The
 * parameterised fill test compares area, bounds and the position of each vertex in the atlas
 * region, since no one of these is enough by itself. The other tests change an image between
 * layouts and read its mesh again, so they also cover the decision to rebuild. Element rects here
 * are centred on their own origin: a 200-unit element runs from -100 to 100.
 */
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// Takes the absolute area of each triangle, so winding does not matter. Overlapping triangles
// count twice, which lets a fill that covers a part two times fail. An empty mesh gives 0.
float MeshArea(const UIMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                      c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector4 bounds;   // covered part of the rect: x0, y0, x1, y1 as fractions, y up
};

// The rect is square on purpose: from a side's middle, each 45 degrees of a square covers an
// eighth of its area. The radial amounts are multiples of an eighth, so the covered area equals
// amount times the full area, which would not hold for other angles.
class ImageFill : public UITestWorld, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, CoversTheFilledPartOfTheRect) {
    const FillCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    Image& image = ImageOn(Element("Bar", canvas, {0.f, 0.f}, {200.f, 200.f}));
    image.SetSprite(AssetRef<Sprite>("ui/circle", Content().Find<Sprite>("ui/circle")));
    image.m_type = ImageType::Filled;
    image.m_fillMethod = c.method;
    image.m_fillOrigin = c.origin;
    image.m_fillClockwise = c.clockwise;
    image.m_fillAmount = c.amount;
    Layout();
    const UIMesh& mesh = image.Mesh();
    EXPECT_NEAR(MeshArea(mesh), c.amount * 200.f * 200.f, 1.f);
    const AtlasRegion* region = UI().Atlas().SpriteRegion(*image.m_sprite);
    // The pointer is dereferenced below, and the expected coordinates make sense only if the
    // sprite is in the atlas.
    ASSERT_NE(region, nullptr);
    const Vector2 uv0 = UI().Atlas().UV(region->x, region->y);
    const Vector2 uv1 = UI().Atlas().UV(region->x + region->width, region->y + region->height);
    // Inverted infinities let the first vertex set both limits.
    Vector2 lo(kInfinity), hi(-kInfinity);
    for (const UIVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        // Texture coordinates follow the position (v runs downwards), so the sprite is cut, not squeezed.
        EXPECT_NEAR(v.uv.x, LerpUnclamped(uv0.x, uv1.x, (v.position.x + 100.f) / 200.f), 1e-5f);
        EXPECT_NEAR(v.uv.y, LerpUnclamped(uv0.y, uv1.y, (100.f - v.position.y) / 200.f), 1e-5f);
    }
    // A right bound of 0.3, for example, expects the highest x at -100 + 200 * 0.3 = -40.
    EXPECT_NEAR(lo.x, -100.f + 200.f * c.bounds.x, 0.01f);
    EXPECT_NEAR(lo.y, -100.f + 200.f * c.bounds.y, 0.01f);
    EXPECT_NEAR(hi.x, -100.f + 200.f * c.bounds.z, 0.01f);
    EXPECT_NEAR(hi.y, -100.f + 200.f * c.bounds.w, 0.01f);
}

// The eighth from the top runs clockwise from 90 to 45 degrees: one triangle from the centre to
// the top right corner, with an area of 5000. The five eighths from the right reach the bottom
// left corner and so touch all four sides; their bounds match a full fill, and only the area of
// 25000 tells them apart.
INSTANTIATE_TEST_SUITE_P(UI, ImageFill, ::testing::Values(
    FillCase{"horizontal_from_left", FillMethod::Horizontal, 0, true, 0.3f, {0.f, 0.f, 0.3f, 1.f}},
    FillCase{"horizontal_from_right", FillMethod::Horizontal, 1, true, 0.3f, {0.7f, 0.f, 1.f, 1.f}},
    FillCase{"vertical_from_bottom", FillMethod::Vertical, 0, true, 0.4f, {0.f, 0.f, 1.f, 0.4f}},
    FillCase{"vertical_from_top", FillMethod::Vertical, 1, true, 0.4f, {0.f, 0.6f, 1.f, 1.f}},
    // Clockwise as seen on the screen: from the bottom it goes left first.
    FillCase{"radial_bottom_clockwise_quarter", FillMethod::Radial360, 0, true, 0.25f, {0.f, 0.f, 0.5f, 0.5f}},
    FillCase{"radial_bottom_anticlockwise_quarter", FillMethod::Radial360, 0, false, 0.25f, {0.5f, 0.f, 1.f, 0.5f}},
    FillCase{"radial_top_clockwise_eighth", FillMethod::Radial360, 2, true, 0.125f, {0.5f, 0.5f, 1.f, 1.f}},
    FillCase{"radial_right_anticlockwise_five_eighths", FillMethod::Radial360, 1, false, 0.625f, {0.f, 0.f, 1.f, 1.f}},
    FillCase{"radial_left_full", FillMethod::Radial360, 3, true, 1.f, {0.f, 0.f, 1.f, 1.f}}),
    [](const auto& info) { return std::string(info.param.name); });

class ImageTest : public UITestWorld {};

TEST_F(ImageTest, EmptyFillDrawsNothingAndAChangeRebuilds) {
    Canvas& canvas = MakeCanvas();
    Image& image = ImageOn(Element("Bar", canvas, {0.f, 0.f}, {200.f, 50.f}));
    image.m_type = ImageType::Filled;
    // Zero makes BuildFilled return before it adds a vertex. The later change to 0.5 differs from
    // the recorded inputs, so the next layout rebuilds: 0.5 * 200 * 50 = 5000.
    image.SetFillAmount(0.f);
    Layout();
    EXPECT_TRUE(image.Mesh().vertices.empty());
    image.SetFillAmount(0.5f);
    Layout();
    EXPECT_NEAR(MeshArea(image.Mesh()), 5000.f, 0.1f);
}

TEST_F(ImageTest, SlicedKeepsCornersAndShrinksThemInSmallRects) {
    Canvas& canvas = MakeCanvas();
    Image& image = ImageOn(Element("Panel", canvas, {0.f, 0.f}, {300.f, 100.f}));
    image.SetSprite(AssetRef<Sprite>("ui/rounded_rect_16", Content().Find<Sprite>("ui/rounded_rect_16")));
    image.m_type = ImageType::Sliced;
    Layout();
    const UIMesh& mesh = image.Mesh();
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    // The top-left quad is the 18-pixel border: 18 units, textured with the sprite's corner (half of its 36
    // pixels), which the atlas holds.
    EXPECT_EQ(mesh.vertices[0].position, Vector2(-150.f, 50.f));
    // Vertex 2 is the quad's bottom right corner, opposite vertex 0: -150 + 18 and 50 - 18.
    EXPECT_EQ(mesh.vertices[2].position, Vector2(-132.f, 32.f));
    const AtlasRegion* region = UI().Atlas().SpriteRegion(*image.m_sprite);
    ASSERT_NE(region, nullptr);
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.x, UI().Atlas().UV(region->x, 0).x);
    // One axis is read at a time, so the other argument can be 0.
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, UI().Atlas().UV(region->x + 18, 0).x);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.y, UI().Atlas().UV(0, region->y + 18).y);

    image.m_pixelsPerUnitMultiplier = 2.f;
    Layout();
    // With two sprite pixels per unit the border is 18 / 2 = 9 units.
    EXPECT_EQ(image.Mesh().vertices[2].position, Vector2(-141.f, 41.f));

    image.m_pixelsPerUnitMultiplier = 1.f;
    // Nothing on the image itself changes here; the new rect size alone has to cause the rebuild.
    image.GetRectTransform().m_sizeDelta = {20.f, 20.f};
    Layout();
    EXPECT_EQ(image.Mesh().vertices.size(), 4u * 4u);   // corners only, 10 units each
    EXPECT_EQ(image.Mesh().vertices[2].position, Vector2(0.f, 0.f));
    EXPECT_NEAR(MeshArea(image.Mesh()), 400.f, 0.01f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInside) {
    Canvas& canvas = MakeCanvas();
    Image& image = ImageOn(Element("Icon", canvas, {0.f, 0.f}, {300.f, 100.f}));
    image.SetSprite(AssetRef<Sprite>("ui/circle", Content().Find<Sprite>("ui/circle")));
    image.m_preserveAspect = true;
    Layout();
    // The circle sprite is square, so the 300 by 100 rect leaves a centred square of 100.
    EXPECT_EQ(image.Mesh().vertices[0].position, Vector2(-50.f, 50.f));
    EXPECT_EQ(image.Mesh().vertices[2].position, Vector2(50.f, -50.f));
}

}  // namespace
}  // namespace engine
