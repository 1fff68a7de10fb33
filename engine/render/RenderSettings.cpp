/*
 * Binds the scene's look settings to their content fields and keeps the component registered with
 * the render system while it is enabled, so a frame can read its values directly.
 */
#include "engine/render/RenderSettings.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void RenderSettings::Describe(Fields<RenderSettings>& f) {
    f("m_ambientColor", &RenderSettings::m_ambientColor)("m_hemisphereAmbient", &RenderSettings::m_hemisphereAmbient)(
        "m_ambientSkyColor", &RenderSettings::m_ambientSkyColor)("m_ambientGroundColor",
                                                                 &RenderSettings::m_ambientGroundColor)(
        "m_skyGradient", &RenderSettings::m_skyGradient)("m_skyColor", &RenderSettings::m_skyColor)(
        "m_horizonColor", &RenderSettings::m_horizonColor)("m_fog", &RenderSettings::m_fog)(
        "m_fogColor", &RenderSettings::m_fogColor)("m_fogStart", &RenderSettings::m_fogStart)(
        "m_fogEnd", &RenderSettings::m_fogEnd)("m_shadowStrength", &RenderSettings::m_shadowStrength);
}

void RenderSettings::OnEnable() {
    // Find gives null when no engine or no render system exists, and the component then simply
    // stays unregistered.
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void RenderSettings::OnDisable() {
    // The render system may already be gone at this point, so it is looked up again instead of
    // being remembered from OnEnable.
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

}  // namespace engine
