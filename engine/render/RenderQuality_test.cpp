// Quality levels from content: strict ranges with errors naming the field, and the world's size per level.

#include "engine/render/RenderQuality.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Loads quality lists from inline JSON, with the list type registered in the constructor so that
// it is known before a test decodes anything.
class RenderQualityContent : public TestWorld {
protected:
    RenderQualityContent() { Content().RegisterDataType<RenderQualityLevels>("RenderQualityLevels"); }

    // The argument is pasted between the list's brackets, so it may hold one level, several
    // separated by commas, or nothing for an empty list. An empty result means the content loaded
    // without an error.
    std::string ErrorOf(const std::string& level) {
        return ContentErrorOf("quality", R"({"data": "RenderQualityLevels", "values": {"levels": [)" + level + "]}}");
    }
};

TEST_F(RenderQualityContent, ValuesOutOfRangeAreContentErrorsNamingTheField) {
    struct Case {
        const char* levels;
        const char* field;
    };
    // Each row breaks one rule. The row with two levels puts the bad value in the second, which
    // proves that the path carries the level's index and that an empty object passes on its
    // defaults.
    const Case cases[] = {
        {R"({"shadowMapSize": 100})", "/values/levels/0/shadowMapSize"},
        {R"({"shadowMapSize": 8192})", "/values/levels/0/shadowMapSize"},
        {R"({}, {"shadowSoftness": -1})", "/values/levels/1/shadowSoftness"},
        {R"({"shadowSoftness": 9})", "/values/levels/0/shadowSoftness"},
        {R"({"renderScale": 0})", "/values/levels/0/renderScale"},
        {R"({"renderScale": 1.5})", "/values/levels/0/renderScale"},
        {R"({"maxWorldRows": 10})", "/values/levels/0/maxWorldRows"},
        {R"({"maxWorldRows": -5})", "/values/levels/0/maxWorldRows"},
        {R"({"shadows": "Soft"})", "/values/levels/0/shadows"},
        {"", "/values/levels"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.levels);
        // The prefix is part of the search, so the field's path has to follow the file name
        // directly.
        EXPECT_NE(error.find(std::string("quality.json: ") + c.field), std::string::npos) << c.levels << " -> " << error;
    }
    // The counterpart to the failing rows: valid values, including 0 for no row limit, give no
    // error.
    EXPECT_EQ(ErrorOf(R"({"name": "Fine", "shadows": "Blob", "renderScale": 0.5, "maxWorldRows": 0})"), "");
}

TEST(RenderQuality, TheWorldIsScaledAndCappedInHeightButNeverBelowAPixel) {
    struct Case {
        float scale;
        int maxRows;
        PixelSize screen;
        PixelSize world;
    };
    // Expected sizes are rounded per side: 2 × 3 at 0.25 is 0.5 × 0.75 and becomes 1 × 1.
    const Case cases[] = {
        {1.f, 0, {540, 960}, {540, 960}},
        {0.5f, 0, {540, 960}, {270, 480}},
        {1.f, 1100, {540, 960}, {540, 960}},      // under the cap: untouched
        {1.f, 1100, {1080, 1920}, {619, 1100}},   // the cap keeps the aspect
        {0.5f, 1100, {1080, 1920}, {540, 960}},   // the smaller of the two
        {1.f, 720, {1920, 1080}, {1280, 720}},    // landscape
        {0.25f, 0, {2, 3}, {1, 1}},
        {2.f, 0, {540, 960}, {540, 960}},         // out of range: clamped
    };
    for (const Case& c : cases) {
        RenderQuality q;
        q.renderScale = c.scale;
        q.maxWorldRows = c.maxRows;
        const PixelSize world = WorldPixelSize(q, c.screen);
        EXPECT_EQ(world.width, c.world.width) << c.scale << " " << c.maxRows << " " << c.screen.width;
        EXPECT_EQ(world.height, c.world.height) << c.scale << " " << c.maxRows << " " << c.screen.width;
    }
}

TEST(RenderQuality, ALevelPastEitherEndIsTheNearestLevel) {
    RenderQualityLevels levels;
    // The middle entry keeps its default name, so landing on it by mistake would fail every
    // expectation below.
    levels.levels.resize(3);
    levels.levels[0].name = "a";
    levels.levels[2].name = "c";
    EXPECT_EQ(levels.At(-1).name, "a");
    EXPECT_EQ(levels.At(2).name, "c");
    EXPECT_EQ(levels.At(99).name, "c");
}

}  // namespace
}  // namespace engine
