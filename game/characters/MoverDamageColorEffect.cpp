#include "game/characters/MoverDamageColorEffect.h"

#include "engine/content/Fields.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MoverDamageColorEffect::Describe(engine::Fields<MoverDamageColorEffect>& f) {
    f("m_lerpCount", &MoverDamageColorEffect::m_lerpCount)("m_lerpDuration", &MoverDamageColorEffect::m_lerpDuration)
     ("m_useMainColorNoCustomShader", &MoverDamageColorEffect::m_useMainColorNoCustomShader)
     ("m_getHitColor", &MoverDamageColorEffect::m_getHitColor)("m_defaultColor", &MoverDamageColorEffect::m_defaultColor);
}

void MoverDamageColorEffect::Awake() {
    std::vector<engine::MeshRenderer*> renderers;
    GetGameObject().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        if (!renderer->GetMaterial()) continue;
        m_renderers.emplace_back(renderer);
        m_baseColors.push_back(renderer->GetMaterial()->color);
    }
}

void MoverDamageColorEffect::RefreshBaseColor(const engine::MeshRenderer& renderer) {
    for (size_t i = 0; i < m_renderers.size(); ++i) {
        if (m_renderers[i].Get() == &renderer && renderer.GetMaterial()) m_baseColors[i] = renderer.GetMaterial()->color;
    }
}

// A restart while flashing only resets the count: the blend under way carries on from where it is.
void MoverDamageColorEffect::StartEffect() { m_currentLerpCount = m_lerpCount; }

// Even remaining counts blend toward the hit colour, odd ones back, so an even m_lerpCount ends where it began.
void MoverDamageColorEffect::Update() {
    if (m_currentLerpCount <= 0) return;
    if (m_lerpTimer.State() == TimerState::Disabled) m_lerpTimer.Start(m_lerpDuration);
    m_lerpTimer.Update();
    const float t = m_lerpDuration > 0.f ? engine::Clamp01(m_lerpTimer.TimeSpent() / m_lerpDuration) : 1.f;
    m_blend = m_currentLerpCount % 2 == 0 ? t : 1.f - t;
    Apply(m_blend);
    if (m_lerpTimer.Elapsed()) {
        m_lerpTimer.Stop();
        --m_currentLerpCount;
    }
}

void MoverDamageColorEffect::Apply(float blend) {
    for (size_t i = 0; i < m_renderers.size(); ++i) {
        engine::MeshRenderer* renderer = m_renderers[i].Get();
        if (!renderer) continue;
        engine::Material& material = renderer->MaterialInstance();
        if (m_useMainColorNoCustomShader) {
            // Our materials carry the look in their colour, so the default colour tints each renderer's own.
            const engine::Color from = m_baseColors[i] * m_defaultColor;
            material.color = from + (m_getHitColor - from) * blend;
        } else {
            material.SetFloat("_GetHitPercentage", blend);
        }
    }
}

}  // namespace game
