/*
 * Checks a font loaded at 48 pixels: the quads it lays out, how lines are aligned and stacked,
 * what replaces characters it cannot draw, and the pixels of its atlas. The fixture keeps one
 * loaded font in a static pointer, and its tests only read from it, each laying out short strings
 * and comparing the quads. Most layout checks compare quads with each other or with the measured
 * line width, so they do not depend on exact glyph metrics. The load failure test uses no fixture.
 */
#include "engine/render/WorldFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {

class WorldFontTest : public ::testing::Test {
protected:
    // WorldFontAlign inherits these two statics, so the font is loaded and freed again for that
    // suite. Suites run one after another, which lets them share the pointer.
    static void SetUpTestSuite() {
        std::string error;
        s_font = WorldFont::Load(WorldFont::kDefaultPath, 48.f, error).release();
        ASSERT_NE(s_font, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete s_font;
        s_font = nullptr;
    }

    struct Extent {
        // The bounds start inverted, so the first quad measured replaces all four.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    };
    static Extent Measure(const std::vector<WorldFont::Quad>& quads) {
        Extent e;
        for (const auto& q : quads) {
            e.minX = std::min(e.minX, q.x0);
            e.maxX = std::max(e.maxX, q.x1);
            e.minY = std::min(e.minY, q.y0);
            e.maxY = std::max(e.maxY, q.y1);
        }
        return e;
    }

    static WorldFont* s_font;
};
WorldFont* WorldFontTest::s_font = nullptr;

TEST_F(WorldFontTest, LaysOutOneQuadPerVisibleGlyph) {
    std::vector<WorldFont::Quad> quads;
    s_font->Layout("A b-1", 0.f, quads);
    EXPECT_EQ(quads.size(), 4u);   // the space has no quad
    for (const auto& q : quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        EXPECT_GE(q.u0, 0.f);
        EXPECT_LE(q.u1, 1.f);
        EXPECT_LT(q.vTop, q.vBottom);   // the atlas's rows run top down
    }
    // Glyphs follow each other left to right.
    EXPECT_LT(quads[0].x0, quads[1].x0);
    // Quads are indexed by visible glyph, not by character: 2 is the '-' and 3 is the '1'.
    EXPECT_LT(quads[2].x0, quads[3].x0);
}

struct AlignCase {
    const char* name;
    float align;
    float expectedLeftFraction;   // where the line's left edge sits, as a fraction of its width left of 0
};

class WorldFontAlign : public WorldFontTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(WorldFontAlign, PlacesTheLineAboutTheOrigin) {
    std::vector<WorldFont::Quad> quads;
    s_font->Layout("HHHH", GetParam().align, quads);
    const Extent e = Measure(quads);
    const float width = s_font->LineWidth("HHHH");
    // Glyph boxes sit inside their advances by a small side bearing.
    EXPECT_NEAR(e.minX, -width * GetParam().expectedLeftFraction, width * 0.08f);
    // With align 0.5 the right edge belongs at half the width; with align 1 it belongs at 0 and
    // the left edge at -width.
    EXPECT_NEAR(e.maxX, width * (1.f - GetParam().expectedLeftFraction), width * 0.08f);
    // A capital sits above the baseline, which lies below the middle of a centred line.
    EXPECT_LT(e.minY, 0.f);
    EXPECT_GT(e.maxY, 0.f);
}

// The lambda's text becomes part of each test's name, so the names may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(WorldFont, WorldFontAlign,
                         ::testing::Values(AlignCase {"left", 0.f, 0.f}, AlignCase {"center", 0.5f, 0.5f},
                                           AlignCase {"right", 1.f, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldFontTest, StacksLinesAndCentresTheBlock) {
    std::vector<WorldFont::Quad> one, two;
    s_font->Layout("X", 0.5f, one);
    s_font->Layout("X\nX", 0.5f, two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two[0].y0, two[1].y1);   // the first line is above the second
    const Extent single = Measure(one), block = Measure(two);
    // A lone X is not itself centred on 0, because capitals stand above the baseline, so the block
    // is compared with the single line's middle.
    EXPECT_NEAR((block.minY + block.maxY) * 0.5f, (single.minY + single.maxY) * 0.5f, 2.f);
}

TEST_F(WorldFontTest, MissingGlyphsAndBrokenUtf8DrawAsQuestionMarks) {
    std::vector<WorldFont::Quad> expected, actual;
    s_font->Layout("?a?b?", 0.f, expected);
    // The literal is split because a hex escape swallows following hex digits, and 'a' and 'b' are
    // such digits. The euro's three bytes, the stray FF and the cut-off C3 each become one '?',
    // which gives five quads.
    s_font->Layout("\xE2\x82\xAC" "a\xFF" "b\xC3", 0.f, actual);   // a euro sign (not in the atlas), bad bytes
    ASSERT_EQ(actual.size(), expected.size());
    // An equal left texture edge shows that both quads use the same glyph of the atlas.
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_FLOAT_EQ(actual[i].u0, expected[i].u0);

    std::vector<WorldFont::Quad> latin;
    s_font->Layout("\xC3\xA9", 0.f, latin);   // é is in the atlas
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_NE(latin[0].u0, expected[0].u0);
}

TEST_F(WorldFontTest, AtlasHoldsCoverageInAlpha) {
    const Image2D& atlas = s_font->Atlas();
    ASSERT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width * atlas.height * 4));
    int covered = 0;
    for (size_t i = 0; i < atlas.rgba.size(); i += 4) {
        EXPECT_EQ(atlas.rgba[i], 255);
        covered += atlas.rgba[i + 3] > 128;
    }
    EXPECT_GT(covered, 5000);
}

TEST(WorldFontLoad, RejectsMissingAndNonFontFiles) {
    std::string error;
    EXPECT_EQ(WorldFont::Load("/nonexistent/font.ttf", 48.f, error), nullptr);
    EXPECT_NE(error.find("cannot read the font"), std::string::npos) << error;

    const std::string path = ::testing::TempDir() + "not_a_font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << "this is not a font file, just some text padding it out";
    error.clear();
    EXPECT_EQ(WorldFont::Load(path, 48.f, error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
