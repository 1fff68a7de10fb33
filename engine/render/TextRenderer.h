#pragma once
// Text in the world (damage numbers, labels), drawn with the DejaVu font from one glyph atlas. Changing the text
// every frame is cheap: only its quads are laid out again.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

class TextRenderer final : public Component {
public:
    enum class Alignment : uint8_t { Left, Center, Right };

    static void Describe(Fields<TextRenderer>& f);
    std::string m_text;
    Color m_color = Color::White();
    float m_size = 0.5f;             // metres from the top of a line to the bottom of the next, times the scale
    Alignment m_alignment = Alignment::Center;   // about the object's position; the block is centred vertically
    bool m_faceCamera = true;        // turned towards the camera; false: in the object's XY plane, read from -Z

    void OnEnable() override;
    void OnDisable() override;
};

template <> struct EnumNames<TextRenderer::Alignment> {
    static constexpr std::pair<TextRenderer::Alignment, std::string_view> values[] = {
        {TextRenderer::Alignment::Left, "Left"},
        {TextRenderer::Alignment::Center, "Center"},
        {TextRenderer::Alignment::Right, "Right"}};
};

}  // namespace engine
