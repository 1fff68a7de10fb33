#pragma once
// The colour flash of a hit: a few blends toward the hit colour and back on the materials of the character's
// renderers (their own copies), or, with a custom shader, the material value "_GetHitPercentage". The blend
// starts from each renderer's own colour tinted by the default colour (white: the renderer's look).

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class MoverDamageColorEffect final : public engine::Component {
public:
    static void Describe(engine::Fields<MoverDamageColorEffect>& f);
    int m_lerpCount = 4;                           // blends per flash (there and back is two)
    float m_lerpDuration = 0.1f;                   // seconds of game time per blend
    bool m_useMainColorNoCustomShader = true;      // blend the colour; false: set "_GetHitPercentage"
    engine::Color m_getHitColor {1.f, 0.f, 0.f, 1.f};
    engine::Color m_defaultColor = engine::Color::White();

    void StartEffect();
    // A renderer got another material (a skin): the flash blends from the new one's colour from now on.
    void RefreshBaseColor(const engine::MeshRenderer& renderer);
    bool IsFlashing() const { return m_currentLerpCount > 0; }
    float CurrentBlend() const { return m_blend; }

    void Awake() override;
    void Update() override;

private:
    void Apply(float blend);

    std::vector<engine::Ref<engine::MeshRenderer>> m_renderers;
    std::vector<engine::Color> m_baseColors;   // by renderer, their material's colour when found
    Timer m_lerpTimer;
    int m_currentLerpCount = 0;
    float m_blend = 0;
};

}  // namespace game
