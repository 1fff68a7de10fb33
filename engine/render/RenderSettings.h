#pragma once
// Scene-wide look: ambient light (flat, or by the direction a surface faces), the sky behind the world, linear
// distance fog and how dark blob shadows are. The render system uses the first enabled one; without any, ambient
// is a soft grey, the screen is cleared to the camera's background and there is no fog.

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
    Color m_ambientColor = kDefaultAmbient;   // light that reaches every surface (from the side, with a hemisphere)
    // Hemisphere ambient: surfaces facing up take the sky's colour, facing down the ground's, in between a blend
    // through m_ambientColor. It gives faceted shapes their form in the shade.
    bool m_hemisphereAmbient = false;
    Color m_ambientSkyColor {0.55f, 0.62f, 0.72f};
    Color m_ambientGroundColor {0.25f, 0.23f, 0.2f};
    // A sky gradient where no geometry is: the horizon's colour (best the fog's) up to m_skyColor overhead.
    bool m_skyGradient = false;
    Color m_skyColor {0.45f, 0.66f, 0.9f};
    Color m_horizonColor {0.78f, 0.86f, 0.93f};
    bool m_fog = false;
    Color m_fogColor {0.62f, 0.72f, 0.82f};
    float m_fogStart = 20.f;           // metres from the camera where fog begins
    float m_fogEnd = 80.f;             // metres where it hides everything, > start
    float m_shadowStrength = kDefaultShadowStrength;   // blob shadow darkness at its centre, 0..1

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
