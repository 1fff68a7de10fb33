/*
 * Turns a string and its style into textured quads. Rebuild records the inputs, has Shape decode
 * the text into glyph indices, then has Build choose the size, break lines, fetch glyph cells from
 * the shared atlas and add the quads. InputsChanged compares the present fields with that record
 * to tell whether the mesh is out of date. The preferred-size methods share the shaped text and
 * the scratch lines with the build but leave its mesh and final lines alone.
 */
#include "engine/ui/Text.h"

#include "engine/content/Fields.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine {

namespace {

// Short texts (counts, pick-up texts) get room for this many characters at their first build, so changing them
// every few frames takes no memory; a longer text takes twice what it needs.
constexpr size_t kTextRoom = 32;

// Growing to at least double the old capacity keeps a slowly lengthening text from reallocating at
// each step: from 32, a need of 33 reserves 64 and a need of 100 reserves 100.
template <typename Buffer>
void KeepRoomFor(Buffer& buffer, size_t count) {
    if (buffer.capacity() < count) buffer.reserve(std::max(count, 2 * buffer.capacity()));
}

}  // namespace

void Text::Describe(Fields<Text>& f) {
    DescribeGraphic(f);
    f("m_text", &Text::m_text)("m_fontStyle", &Text::m_fontStyle)("m_fontSize", &Text::m_fontSize)(
        "m_alignment", &Text::m_alignment)("m_wrap", &Text::m_wrap)("m_lineSpacing", &Text::m_lineSpacing)(
        "m_bestFit", &Text::m_bestFit)("m_minSize", &Text::m_minSize)("m_maxSize", &Text::m_maxSize)(
        "m_outlineColor", &Text::m_outlineColor)("m_outlineWidth", &Text::m_outlineWidth);
}

// A field that affects the layout has to appear both here and in Matches, or changing it leaves
// the old mesh in place. The outline colour is left out because SecondaryColor hands it over
// separately and no quad depends on it.
void Text::CaptureInputs(Inputs& into) const {
    into.text.assign(m_text);
    into.style = m_fontStyle;
    into.size = m_fontSize;
    into.lineSpacing = m_lineSpacing;
    into.minSize = m_minSize;
    into.maxSize = m_maxSize;
    into.outline = m_outlineWidth;
    into.alignment = m_alignment;
    into.wrap = m_wrap;
    into.bestFit = m_bestFit;
}

bool Text::Matches(const Inputs& inputs) const {
    // Field by field, so the string is only compared when everything else matches.
    return m_fontSize == inputs.size && m_fontStyle == inputs.style && m_alignment == inputs.alignment &&
           m_wrap == inputs.wrap && m_bestFit == inputs.bestFit && m_lineSpacing == inputs.lineSpacing &&
           m_minSize == inputs.minSize && m_maxSize == inputs.maxSize && m_outlineWidth == inputs.outline &&
           m_text == inputs.text;
}

// The recorded inputs hold no canvas scale, so the bucket is compared as well: after a change of
// screen size the fields still match, but the glyphs may be needed at another pixel size.
bool Text::InputsChanged(const BuildContext& context) const {
    if (UIAtlas::BucketFor(m_resolvedSize * context.canvasScale) != m_builtBucket) return true;
    return !Matches(m_built);
}

const Image2D* Text::Texture(const BuildContext& context) const { return &context.atlas.Texture(); }

// Decoding and glyph lookup are skipped while text and style stay the same. The font size is not
// part of the test because glyph indices don't depend on it. Without a font it returns null and
// leaves the earlier result as it was.
const Font* Text::Shape(FontLibrary& fonts) {
    const Font* font = fonts.Get(m_fontStyle);
    if (!font) return nullptr;
    if (!m_shapedValid || m_shapedStyle != m_fontStyle || m_shapedText != m_text) {
        // Measuring can get here before the first Rebuild, so room is made here too.
        KeepRoom();
        DecodeUtf8(m_text, m_shaped.codepoints);
        ShapeText(*font, m_shaped);
        m_shapedText = m_text;
        m_shapedStyle = m_fontStyle;
        m_shapedValid = true;
    }
    return font;
}

void Text::Rebuild(const BuildContext& context, UIMesh& mesh) {
    const size_t characters = KeepRoom();
    const size_t copies = m_outlineWidth > 0.f ? 9 : 1;   // an outline draws the text eight more times
    // One quad per glyph takes 4 vertices and 6 indices. A short outlined text reserves 4 * 32 * 9
    // = 1152 vertices and 1728 indices.
    KeepRoomFor(mesh.vertices, 4 * characters * copies);
    KeepRoomFor(mesh.indices, 6 * characters * copies);
    CaptureInputs(m_built);
    const Font* font = Shape(context.ui.Fonts());
    if (!font) {
        m_lines.clear();
        return;
    }
    // Rasterising may grow the atlas, which moves the texture coordinates of glyphs placed before; building
    // again then finds every glyph in place.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read before Build and compared afterwards: an equal number means the atlas kept its
        // layout throughout. The mesh is cleared for each attempt because Build appends to it.
        const uint32_t generation = context.atlas.Generation();
        mesh.Clear();
        Build(context, *font, mesh);
        if (context.atlas.Generation() == generation) break;
    }
}

size_t Text::KeepRoom() {
    const size_t characters = std::max(m_text.size(), kTextRoom);   // UTF-8 has no more characters than bytes
    KeepRoomFor(m_built.text, characters);
    KeepRoomFor(m_measured.text, characters);
    KeepRoomFor(m_shapedText, characters);
    KeepRoomFor(m_shaped.codepoints, characters);
    KeepRoomFor(m_shaped.glyphs, characters);
    // One more than the characters, since a text of n line breaks has n + 1 lines.
    KeepRoomFor(m_lines, characters + 1);
    KeepRoomFor(m_scratch, characters + 1);
    KeepRoomFor(m_placed, characters);
    return characters;
}

void Text::Build(const BuildContext& context, const Font& font, UIMesh& mesh) {
    const UIRect rect = GetRectTransform().Rect();
    m_resolvedSize = m_bestFit ? BestFitSize(font, m_shaped, m_minSize, m_maxSize, m_wrap, m_lineSpacing, rect.width,
                                             rect.height, m_scratch)
                               : m_fontSize;
    BreakLines(font, m_shaped, m_resolvedSize, m_wrap, rect.width, m_lines);
    const int bucket = UIAtlas::BucketFor(m_resolvedSize * context.canvasScale);
    m_builtBucket = bucket;
    // The lines and the bucket are already stored at this point; the mesh just stays empty.
    if (m_resolvedSize <= 0.f) return;

    // Size 40 drawn from bucket 80 gives 0.5 units per pixel.
    const float unitsPerPixel = m_resolvedSize / static_cast<float>(bucket);   // units per rasterised pixel
    const float scale = font.ScaleFor(m_resolvedSize);
    const float lineHeight = LineHeight(font, m_resolvedSize, m_lineSpacing);
    const float ascent = static_cast<float>(font.Ascent()) * scale;
    const float blockHeight = lineHeight * static_cast<float>(m_lines.size());
    const float ay = AnchorY(m_alignment), ax = AnchorX(m_alignment);
    // y points up. In a rect 200 high, a block of 50 has its top at 200, 125 or 50 above rect.y
    // for upper, middle and lower. A block taller than the rect sticks out by the same formula:
    // 140 in 100, centred, overhangs 20 at both ends.
    const float blockTop = rect.y + blockHeight + (rect.height - blockHeight) * ay;

    std::vector<Placed>& placed = m_placed;
    placed.clear();
    for (size_t l = 0; l < m_lines.size(); ++l) {
        const TextLine& line = m_lines[l];
        const float baseline = blockTop - ascent - lineHeight * static_cast<float>(l);
        // Rounded once per line, so its glyphs share one pixel row.
        const float baselinePx = std::round(baseline / unitsPerPixel);
        float pen = rect.x + (rect.width - line.width) * ax;
        int previous = 0;
        for (int i = line.begin; i < line.end; ++i) {
            const int glyph = m_shaped.glyphs[i];
            // Kerning starts from glyph 0 on each line, as in BreakLines, so the pen agrees with
            // the measured width.
            pen += static_cast<float>(font.Kerning(previous, glyph)) * scale;
            previous = glyph;
            const AtlasGlyph cell = context.atlas.Get(font, glyph, bucket);
            // Cells without pixels, such as spaces, get no quad but still move the pen below.
            if (cell.width > 0) {
                // The rounded position is used for this quad alone; the pen keeps its fraction, so
                // rounding errors do not add up along the line.
                const float penPx = std::round(pen / unitsPerPixel);
                placed.push_back({cell, (penPx + static_cast<float>(cell.left)) * unitsPerPixel,
                                  (baselinePx - static_cast<float>(cell.top)) * unitsPerPixel});
            }
            pen += static_cast<float>(font.Advance(glyph)) * scale;
        }
    }

    auto emit = [&](Vector2 offset) {
        for (const Placed& p : placed) {
            const Vector2 min(p.left + offset.x, p.top - static_cast<float>(p.cell.height) * unitsPerPixel + offset.y);
            const Vector2 max(p.left + static_cast<float>(p.cell.width) * unitsPerPixel + offset.x, p.top + offset.y);
            mesh.AddQuad(min, max, context.atlas.UV(p.cell.x, p.cell.y),
                         context.atlas.UV(p.cell.x + p.cell.width, p.cell.y + p.cell.height));
        }
    };
    if (m_outlineWidth > 0.f) {
        // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance as the
        // straight ones: width 3 moves them 2.12 on both axes.
        const float w = m_outlineWidth, diagonal = m_outlineWidth * 0.7071f;
        const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w},
                                    {diagonal, diagonal}, {-diagonal, diagonal}, {diagonal, -diagonal}, {-diagonal, -diagonal}};
        for (const Vector2& o : offsets) emit(o);
        // The outline copies go in first and so lie beneath the glyphs; this count marks where
        // they end. Two glyphs give 8 * 2 * 4 = 64.
        mesh.secondaryCount = static_cast<uint32_t>(mesh.vertices.size());
    }
    emit({0.f, 0.f});
}

float Text::PreferredWidth() {
    UISystem* ui = UISystem::Find();
    const Font* font = ui ? Shape(ui->Fonts()) : nullptr;
    if (!font) return 0.f;
    // With wrapping off, just '\n' breaks, so the result is the widest line the text asks for. The
    // scratch list keeps Lines() as the last build left it.
    BreakLines(*font, m_shaped, m_fontSize, false, 0.f, m_scratch);
    float width = 0;
    for (const TextLine& line : m_scratch) width = std::max(width, line.width);
    return width;
}

float Text::PreferredHeight(float width) {
    if (width == m_measuredWidth && Matches(m_measured)) return m_measuredHeight;
    UISystem* ui = UISystem::Find();
    const Font* font = ui ? Shape(ui->Fonts()) : nullptr;
    if (!font) return 0.f;
    BreakLines(*font, m_shaped, m_fontSize, m_wrap, width, m_scratch);
    // Recorded after the font was found, so a failed lookup is not kept as an answer.
    CaptureInputs(m_measured);
    m_measuredWidth = width;
    m_measuredHeight = LineHeight(*font, m_fontSize, m_lineSpacing) * static_cast<float>(m_scratch.size());
    return m_measuredHeight;
}

}  // namespace engine
