#pragma once
// The scene's directional light (the sun): it shines along its transform's forward. The render system uses the
// first enabled one.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class Light final : public Component {
public:
    static void Describe(Fields<Light>& f);
    Color m_color = Color::White();
    float m_intensity = 1.f;   // multiplies the colour, 0..8

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
