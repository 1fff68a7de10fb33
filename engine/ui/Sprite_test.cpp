/*
 * Loads sprites through the content system and compares single pixels of the rasterised texture
 * with values worked out by hand. JSON goes in through AddContent or ContentErrorOf; good sprites
 * come back from Content().Find and are drawn by Texture(), while bad values must give an error
 * that holds the JSON path of the fault.
 */
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// Pixels lie row by row with four bytes each, alpha last: (24, 8) in a 32-wide image is byte (8 *
// 32 + 24) * 4 + 3 = 1123. The caller keeps x and y inside the image.
uint8_t AlphaAt(const Image2D& image, int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

class SpriteContent : public UITestWorld {};

TEST_F(SpriteContent, DescribedSpriteRasterisesItsShapes) {
    AddContent("icons/badge", R"({"data": "Sprite", "values": {"size": [32, 16], "border": [4, 4, 4, 4],
        "shapes": [{"shape": "Rect", "rect": [0, 0, 16, 16], "color": "#ff0000"},
                   {"shape": "Circle", "center": [24, 8], "radius": 6, "color": "#00ff0080"}]}})");
    auto sprite = Content().Find<Sprite>("icons/badge");
    ASSERT_TRUE(sprite);
    const Image2D& texture = sprite->Texture();
    ASSERT_EQ(texture.width, 32);
    ASSERT_EQ(texture.height, 16);
    EXPECT_EQ(AlphaAt(texture, 8, 8), 255);
    EXPECT_EQ(texture.rgba[(8 * 32 + 8) * 4 + 0], 255);
    // The pixel lies well inside the circle, so coverage is full and over the empty background the
    // colour's own alpha 0x80 = 128 remains.
    EXPECT_EQ(AlphaAt(texture, 24, 8), 128);
    // About 10.6 pixels from the circle's centre, beyond its radius of 6, and right of the
    // rectangle's edge at x = 16.
    EXPECT_EQ(AlphaAt(texture, 31, 0), 0);
    EXPECT_EQ(&sprite->Texture(), &texture);   // rasterised once
    EXPECT_EQ(sprite->border, Vector4(4.f));
}

TEST_F(SpriteContent, BuiltinSpritesAreAntialiasedShapes) {
    const Image2D& circle = Content().Find<Sprite>("ui/circle")->Texture();
    EXPECT_EQ(AlphaAt(circle, 64, 64), 255);
    EXPECT_EQ(AlphaAt(circle, 0, 0), 0);
    const uint8_t edge = AlphaAt(circle, 19, 19);   // the outline passes through this pixel
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    const Image2D& check = Content().Find<Sprite>("ui/check")->Texture();
    EXPECT_EQ(AlphaAt(check, 26, 47), 255);   // on the stroke's corner
    EXPECT_EQ(AlphaAt(check, 50, 50), 0);
}

// `name` becomes the test's suffix and has to be unique in the suite; `error` may be any part of
// the message, so some cases give just the path.
struct BadSprite {
    const char* name;
    const char* values;
    const char* error;
};

class BadSpriteContent : public UITestWorld, public ::testing::WithParamInterface<BadSprite> {};

TEST_P(BadSpriteContent, IsALoadErrorWithItsPath) {
    const std::string json = std::string(R"({"data": "Sprite", "values": )") + GetParam().values + "}";
    EXPECT_THAT(ContentErrorOf("icons/bad", json), ::testing::HasSubstr(GetParam().error));
}

// The point list holds four rows of 16 pairs plus one, 65 in all, one past kMaxShapePoints.
INSTANTIATE_TEST_SUITE_P(UI, BadSpriteContent, ::testing::Values(
    BadSprite{"too_large", R"({"size": [4096, 16]})", "/values/size: expected [width, height], whole numbers of pixels from 1 to 512"},
    BadSprite{"zero_size", R"({"size": [0, 16]})", "/values/size"},
    BadSprite{"fractional_size", R"({"size": [1.5, 16]})", "/values/size"},
    BadSprite{"unknown_shape", R"({"shapes": [{"shape": "Star"}]})", "/values/shapes/0/shape: unknown name \"Star\""},
    BadSprite{"unknown_field", R"({"shapes": [{"sides": 5}]})", "/values/shapes/0/sides: unknown field"},
    BadSprite{"too_many_points",
              R"({"shapes": [{"shape": "Polygon", "points": [)"
              "[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],"
              "[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],"
              "[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],"
              "[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]}]}",
              "/values/shapes/0/points: expected a list of at most 64 points"},
    BadSprite{"point_not_a_pair", R"({"shapes": [{"shape": "Polyline", "points": [[1]]}]})", "/values/shapes/0/points/0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
