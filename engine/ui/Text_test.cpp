/*
 * Runs texts through a whole UI layout and inspects what comes out: mesh bounds, line ranges,
 * resolved size, atlas and heap counters, and the final draw list. Most cases create a text with
 * MakeText, change its fields, call Layout() and then read the results, which are out of date
 * until that call. Font loading and UTF-8 decoding are tested directly, without a canvas.
 */
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/ui/UITestWorld.h"
#include "engine/ui/Utf8.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine {
namespace {

// An empty mesh leaves the infinities in place and yields a width of minus infinity, which the
// alignment test's check on the width catches.
UIRect MeshBounds(const UIMesh& mesh) {
    Vector2 lo(kInfinity), hi(-kInfinity);
    for (const UIVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Line ranges count code points, which equal byte offsets in ASCII text alone; any other text
// would be cut in the wrong place.
std::string LineText(const std::string& ascii, const TextLine& line) {
    return ascii.substr(static_cast<size_t>(line.begin), static_cast<size_t>(line.end - line.begin));
}

class TextTest : public UITestWorld {
protected:
    // The text gets a canvas of its own, with the rect's size in canvas units.
    Text& MakeText(const std::string& text, Vector2 size, float fontSize = 40.f) {
        Canvas& canvas = MakeCanvas();
        return TextOn(Element("Text", canvas, {0.f, 0.f}, size), text, fontSize);
    }
};

class TextAlignment : public TextTest, public ::testing::WithParamInterface<TextAnchor> {};

// The glyphs of "Hi" sit against the edge (or centre) the alignment names, in a 400 x 200 rect around the pivot.
TEST_P(TextAlignment, GlyphsSitWhereTheAlignmentSays) {
    Text& text = MakeText("Hi", {400.f, 200.f});
    text.m_alignment = GetParam();
    Layout();
    const UIRect b = MeshBounds(text.Mesh());
    const UIRect rect = text.GetRectTransform().Rect();
    ASSERT_GT(b.width, 20.f);
    // Relies on the order in which TextAnchor is declared: the remainder by 3 is the column and
    // the quotient the row. MiddleRight is 5, so column 2, row 1.
    switch (static_cast<int>(GetParam()) % 3) {
        case 0: EXPECT_NEAR(b.x, rect.x, 6.f); break;
        case 1: EXPECT_NEAR(b.Center().x, rect.Center().x, 3.f); break;
        case 2: EXPECT_NEAR(b.XMax(), rect.XMax(), 6.f); break;
    }
    switch (static_cast<int>(GetParam()) / 3) {
        // The line box reaches above the capitals and below the baseline, and "Hi" has no
        // descenders, so its quads stay strictly inside the rect at top and bottom. This also
        // explains tolerances wider than those for the sides.
        case 0: EXPECT_NEAR(b.YMax(), rect.YMax(), 12.f); EXPECT_LT(b.YMax(), rect.YMax()); break;
        case 1: EXPECT_NEAR(b.Center().y, rect.Center().y, 4.f); break;
        case 2: EXPECT_NEAR(b.y, rect.y, 14.f); EXPECT_GT(b.y, rect.y); break;
    }
}

INSTANTIATE_TEST_SUITE_P(UI, TextAlignment, ::testing::Values(
    TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight, TextAnchor::MiddleLeft,
    TextAnchor::MiddleCenter, TextAnchor::MiddleRight, TextAnchor::LowerLeft, TextAnchor::LowerCenter,
    TextAnchor::LowerRight),
    [](const auto& info) { return std::string(EnumToName(info.param)); });

// Widths in DejaVu Sans at 40: "one two" 160, "three four" 199, "abcdefg" 161, "one    two" 198, "two six" 141;
// the rect is 180 wide.
struct WrapCase {
    const char* name;
    std::string text;
    bool wrap;
    std::vector<std::string> lines;
};

class TextWrap : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrap, BreaksAtSpacesNewlinesAndInsideLongWords) {
    Text& text = MakeText(GetParam().text, {180.f, 400.f});
    text.m_wrap = GetParam().wrap;
    Layout();
    std::vector<std::string> lines;
    for (const TextLine& line : text.Lines()) {
        lines.push_back(LineText(GetParam().text, line));
        if (GetParam().wrap) {
            // Without wrapping a line may be wider than the rect, so the limit holds for wrapped
            // cases.
            EXPECT_LE(line.width, 180.f) << lines.back();
        }
    }
    EXPECT_THAT(lines, ::testing::ElementsAreArray(GetParam().lines));
}

// Against the widths above: "one two" (160) fits in 180, but "three four" (199) does not and is
// split. "one    two" (198) breaks too, and all four spaces vanish from both lines. The letters
// have no space to break at, so the first seven (161) fill a line and the rest follow.
INSTANTIATE_TEST_SUITE_P(UI, TextWrap, ::testing::Values(
    WrapCase{"words", "one two three four", true, {"one two", "three", "four"}},
    WrapCase{"newline_always_breaks", "a\nb c", true, {"a", "b c"}},
    WrapCase{"long_word_breaks_between_letters", "abcdefghijklmn", true, {"abcdefg", "hijklmn"}},
    WrapCase{"spaces_at_the_break_vanish", "one    two six", true, {"one", "two six"}},
    WrapCase{"no_wrap_keeps_one_line", "one two three four", false, {"one two three four"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text& text = MakeText("A sentence long enough to need a few lines", {300.f, 120.f});
    text.m_bestFit = true;
    text.m_minSize = 10.f;
    text.m_maxSize = 80.f;
    Layout();
    const float size = text.ResolvedFontSize();
    EXPECT_GT(size, 10.f);
    EXPECT_LT(size, 80.f);
    const Font& font = *UI().Fonts().Get(FontStyle::Regular);
    ShapedText shaped;
    DecodeUtf8(text.m_text, shaped.codepoints);
    ShapeText(font, shaped);
    std::vector<TextLine> lines;
    // Repeats the fitting rule apart from BestFitSize and without its slack. That the chosen size
    // fits and the next whole size does not shows the search stopped at the right place.
    auto fits = [&](float s) {
        BreakLines(font, shaped, s, true, 300.f, lines);
        bool narrow = true;
        for (const TextLine& l : lines) narrow = narrow && l.width <= 300.f;
        return narrow && static_cast<float>(lines.size()) * LineHeight(font, s, 1.f) <= 120.f;
    };
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1.f));

    // The same component is used again, so this also shows that a changed text leads to a new
    // size.
    text.m_text = "Hi";
    Layout();
    EXPECT_FLOAT_EQ(text.ResolvedFontSize(), 80.f);
    // One long word breaks between letters, yet even at size 10 it needs more lines than 120 units
    // can hold.
    text.m_text = std::string(400, 'W');
    Layout();
    EXPECT_FLOAT_EQ(text.ResolvedFontSize(), 10.f);   // nothing fits: the minimum
}

TEST_F(TextTest, KnownGlyphsAreNeverRasterisedAgain) {
    Text& text = MakeText("Hello", {600.f, 100.f});
    Layout();
    const int first = UI().Atlas().RasterisedCount();
    EXPECT_EQ(first, 4);   // H, e, l, o
    // The same letters in another order need no new glyphs, though the mesh has to be built again.
    text.SetText("olleH");
    Layout();
    EXPECT_EQ(UI().Atlas().RasterisedCount(), first);
    for (int i = 0; i < 10; ++i) {
        text.SetText("Hello " + std::to_string(i));
        Layout();
    }
    // The space adds nothing to the count, so ten digits make exactly ten more.
    EXPECT_EQ(UI().Atlas().RasterisedCount(), first + 10);   // each digit once
    text.SetText("Hello 12345");
    Layout();
    EXPECT_EQ(UI().Atlas().RasterisedCount(), first + 10);
    // A screen twice as large draws the text at twice the pixels: a new size bucket.
    UI().SetScreenSize({2160.f, 3840.f});
    Layout();
    EXPECT_GT(UI().Atlas().RasterisedCount(), first + 10);
}

// A counter on the HUD: once its digits are known, a new value of the same length is laid out in the buffers
// and caches the last one left (new pairs of digits included), also when the text is too long to be stored
// inside the string itself.
TEST_F(TextTest, ANewNumberOfTheSameLengthTakesNothingFromTheHeap) {
    // `glyphs` is laid out first to bring the characters into the atlas, `first` then settles the
    // buffers, and `next` is the change being measured. `first` and `next` have the same length.
    struct Case { const char* glyphs; const char* first; const char* next; };
    for (const Case& c : {Case {"0123456789 Gold", "Gold 120", "Gold 345"},
                          Case {"0123456789 Wood collected of", "Wood collected 120 of 500", "Wood collected 345 of 501"}}) {
        SCOPED_TRACE(c.next);
        Text& text = MakeText(c.glyphs, {600.f, 100.f});
        Layout();
        text.SetText(c.first);
        Layout();
        // Copied before the counter is read, so the copy's own allocation is not counted.
        const std::vector<UIVertex> was = text.Mesh().vertices;

        text.SetText(c.next);
        // Read after SetText, so the measured span is the layout alone and not the assignment to
        // the string.
        const uint64_t before = AllocationCount();
        Layout();
        EXPECT_EQ(AllocationCount() - before, 0u);
        ASSERT_EQ(text.Mesh().vertices.size(), was.size());
        // Both pairs differ in their last character (0 to 5, 0 to 1), so the last vertex has to
        // point at another cell of the atlas.
        EXPECT_TRUE(text.Mesh().vertices.back().uv != was.back().uv);   // rebuilt with the new digits, not skipped
    }
}

// Once a text has been drawn, it may grow longer (a count gaining digits) or meet characters never drawn before
// (rasterised into the atlas) without taking anything from the heap.
TEST_F(TextTest, ALongerTextOrNewCharactersTakeNothingFromTheHeap) {
    // The third text has 5 + 26 = 31 characters, just under the 32 that Text makes room for at its
    // first build. The second brings in letters and a digit that `known` lacks, so the atlas has
    // to rasterise during the measured layout.
    struct Case { const char* known; const char* first; const char* next; bool newCharacters; };
    for (const Case& c : {Case {"0123456789 Gold", "Gold 9", "Gold 1234567890", false},
                          Case {"Gold 9", "Gold 9", "Wood 7 gained", true},
                          Case {"0123456789 Gold", "Gold 9", "Gold 12345678901234567890123456", false}}) {
        SCOPED_TRACE(c.next);
        Text& text = MakeText(c.known, {900.f, 100.f});
        Layout();
        text.SetText(c.first);
        Layout();
        const int rasterised = UI().Atlas().RasterisedCount();

        text.SetText(c.next);
        const uint64_t before = AllocationCount();
        Layout();
        EXPECT_EQ(AllocationCount() - before, 0u);
        const std::string next = c.next;
        // Spaces produce no quad, so they are left out of the expected count: "Gold 1234567890"
        // has 14 drawn characters and 56 vertices.
        const auto drawn = static_cast<size_t>(next.size() - std::count(next.begin(), next.end(), ' '));
        EXPECT_EQ(text.Mesh().vertices.size(), 4 * drawn);   // every character is there
        EXPECT_EQ(UI().Atlas().RasterisedCount() > rasterised, c.newCharacters);
    }
}

TEST_F(TextTest, GrowingTheAtlasRebuildsEveryGraphicUsingIt) {
    Canvas& canvas = MakeCanvas();
    Image& plain = ImageOn(Element("Plain", canvas, {0.f, 500.f}, {100.f, 100.f}));
    Text& text = TextOn(Element("T", canvas, {0.f, 0.f}, {1000.f, 1000.f}), "", 120.f);
    // The 58 codes from 0x41 to 0x7A, 'A' to 'z' with the signs between them; at size 120 they
    // need more room than the atlas starts with.
    for (char32_t c = 0x41; c < 0x41 + 58; ++c) text.m_text += static_cast<char>(c);
    const float whiteBefore = UI().Atlas().WhiteUV().y;
    Layout();
    // The coordinate is a fraction of the atlas height, so the same pixel gets a smaller value
    // once the atlas is taller.
    ASSERT_LT(UI().Atlas().WhiteUV().y, whiteBefore) << "the atlas should have grown";
    // The plain image was built before the text grew the atlas and is drawn with the new coordinates.
    EXPECT_FLOAT_EQ(plain.Mesh().vertices[0].uv.y, UI().Atlas().WhiteUV().y);
    const auto& list = UI().GetDrawList();
    // The draw list is checked as well as the mesh, since vertices put there before the growth
    // would still hold the old coordinate.
    EXPECT_FLOAT_EQ(list.vertices[0].v, UI().Atlas().WhiteUV().y);
}

TEST_F(TextTest, OutlineDrawsEightCopiesUnderTheGlyphsInItsOwnColour) {
    Text& text = MakeText("Go", {400.f, 100.f});
    text.m_outlineWidth = 3.f;
    text.m_outlineColor = Color::Black();
    text.m_color = Color::White();
    Layout();
    const UIMesh& mesh = text.Mesh();
    // Nine copies of two glyphs with four vertices each make 72, of which the first 64 are
    // outline.
    ASSERT_EQ(mesh.vertices.size(), 9u * 2u * 4u);
    EXPECT_EQ(mesh.secondaryCount, 8u * 2u * 4u);
    const auto& list = UI().GetDrawList();
    // The first vertex belongs to the outline and the last to the glyphs, which shows both the
    // drawing order and the separate colours. The top byte is alpha.
    EXPECT_EQ(list.vertices.front().color, 0xff000000u);
    EXPECT_EQ(list.vertices.back().color, 0xffffffffu);
}

TEST(FontLoading, MissingFontIsOneErrorAndNoText) {
    LogCapture log;
    FontLibrary fonts("/nonexistent");
    EXPECT_EQ(fonts.Get(FontStyle::Regular), nullptr);
    // Asked twice on purpose: the failure is remembered, so the second call logs nothing more.
    EXPECT_EQ(fonts.Get(FontStyle::Regular), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/DejaVuSans.ttf: cannot open"));
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codepoints;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

// A bad sequence costs one U+FFFD per byte rather than one for the whole sequence, and decoding
// goes on with the next byte.
TEST_P(Utf8Decoding, DecodesOrReplacesEachBadByte) {
    std::vector<char32_t> out;
    DecodeUtf8(GetParam().bytes, out);
    EXPECT_THAT(out, ::testing::ElementsAreArray(GetParam().codepoints));
}

// 0xC0 0xAF would be '/' in two bytes where one is enough, 0xED 0xA0 0x80 would be the surrogate
// U+D800, and 0xF4 0x90 0x80 0x80 would be U+110000, one past the last code point. The literal
// "a\x80" "b" is split because the hex escape would otherwise take in the 'b'.
INSTANTIATE_TEST_SUITE_P(UI, Utf8Decoding, ::testing::Values(
    Utf8Case{"ascii", "Ab", {U'A', U'b'}},
    Utf8Case{"two_three_four_bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
    Utf8Case{"stray_continuation", "a\x80" "b", {U'a', 0xFFFD, U'b'}},
    Utf8Case{"truncated_at_end", "a\xE2\x82", {U'a', 0xFFFD, 0xFFFD}},
    Utf8Case{"overlong_slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
    Utf8Case{"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    Utf8Case{"beyond_unicode", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
