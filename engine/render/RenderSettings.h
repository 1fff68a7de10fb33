#pragma once
// Scene-wide look: ambient light, linear distance fog and how dark blob shadows are. The render system uses the
// first enabled one; without any, ambient is a soft grey and there is no fog.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// Also what the renderer uses when a scene has no RenderSettings.
inline constexpr Color kDefaultAmbient {0.35f, 0.37f, 0.42f};
inline constexpr float kDefaultShadowStrength = 0.55f;

class RenderSettings final : public Component {
public:
    static void Describe(Fields<RenderSettings>& f);
    Color m_ambientColor = kDefaultAmbient;   // light that reaches every surface
    bool m_fog = false;
    Color m_fogColor {0.62f, 0.72f, 0.82f};
    float m_fogStart = 20.f;           // metres from the camera where fog begins
    float m_fogEnd = 80.f;             // metres where it hides everything, > start
    float m_shadowStrength = kDefaultShadowStrength;   // blob shadow darkness at its centre, 0..1

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
