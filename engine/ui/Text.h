#pragma once
// A text drawn from the glyph atlas: UTF-8, nine alignments, word wrap, line spacing, an outline and best fit
// (the largest whole size between a minimum and a maximum that fits the rect). Glyphs are rasterised at the
// size the text has on screen, so text stays crisp at any screen size.

#include "engine/content/FieldsFwd.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text final : public Graphic {
public:
    static void Describe(Fields<Text>& f);
    std::string m_text;                        // UTF-8
    FontStyle m_fontStyle = FontStyle::Regular;
    float m_fontSize = 40.f;                   // canvas units per em
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;                        // wrap at the rect's width
    float m_lineSpacing = 1.f;                 // times the font's line height
    bool m_bestFit = false;                    // size from m_minSize..m_maxSize instead of m_fontSize
    float m_minSize = 10.f;                    // canvas units
    float m_maxSize = 72.f;                    // canvas units
    Color m_outlineColor = Color(0.f, 0.f, 0.f, 0.5f);
    float m_outlineWidth = 0.f;                // canvas units; 0 = no outline

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text) { m_text.assign(text.data(), text.size()); }

    // From the last build.
    float ResolvedFontSize() const { return m_resolvedSize; }
    const std::vector<TextLine>& Lines() const { return m_lines; }

    // Measured at m_fontSize in canvas units (0 without a font).
    float PreferredWidth();
    float PreferredHeight(float width);

protected:
    bool InputsChanged(const BuildContext& context) const override;
    void Rebuild(const BuildContext& context, UIMesh& mesh) override;
    const Image2D* Texture(const BuildContext& context) const override;
    Color SecondaryColor() const override { return m_outlineColor; }
    bool SnapsToPixels() const override { return true; }

private:
    const Font* Shape(FontLibrary& fonts);
    void Build(const BuildContext& context, const Font& font, UIMesh& mesh);

    struct Inputs {
        std::string text;
        FontStyle style = FontStyle::Regular;
        float size = 0, lineSpacing = 0, minSize = 0, maxSize = 0, outline = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, bestFit = false;
    };
    // Written in place so that the kept text's storage is reused.
    void CaptureInputs(Inputs& into) const;
    size_t KeepRoom();   // room in the kept buffers for the current text; returns the characters it made room for
    bool Matches(const Inputs& inputs) const;   // the fields equal `inputs` (without copying the text)

    Inputs m_built;
    int m_builtBucket = 0;
    ShapedText m_shaped;
    std::string m_shapedText;
    FontStyle m_shapedStyle = FontStyle::Regular;
    bool m_shapedValid = false;
    std::vector<TextLine> m_lines;
    std::vector<TextLine> m_scratch;
    struct Placed {
        AtlasGlyph cell;
        float left, top;   // units
    };
    std::vector<Placed> m_placed;
    float m_resolvedSize = 0;
    // Layout groups ask for the preferred height every pass; the answer stays until the text or width changes.
    Inputs m_measured;
    float m_measuredWidth = -1.f, m_measuredHeight = 0.f;
};

}  // namespace engine
