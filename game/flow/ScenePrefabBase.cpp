/*
 * Registers the fields of the level root and, when the level overrides them, copies its lighting
 * values onto engine objects: first a RenderSettings, then the camera backgrounds, then the tagged
 * directional light. The light comes last because the method ends early when there is none.
 */
#include "game/flow/ScenePrefabBase.h"

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"

namespace game {

void LevelNavMeshData::Describe(engine::Fields<LevelNavMeshData>& f) {
    f("enabled", &LevelNavMeshData::enabled)("settings", &LevelNavMeshData::settings)
     ("walkableLayers", &LevelNavMeshData::walkableLayers);
}

namespace {
// Scales the colour channels without clamping and sets alpha to 1: red 0.54 at intensity 0.5 gives
// 0.27.
engine::Color Scaled(const engine::Color& c, float intensity) {
    return {c.r * intensity, c.g * intensity, c.b * intensity, 1.f};
}
}  // namespace

engine::Color ScenePrefabBase::AmbientColor() const {
    return Scaled(m_ambientMode == AmbientMode::Trilight ? m_ambientEquatorColor : m_ambientSkyColor, m_ambientIntensity);
}

void ScenePrefabBase::ApplyLighting() {
    // Leaves before the light is looked up, so DirectionalLight() stays null for a level that
    // doesn't override.
    if (!m_overrideRenderSettings) return;
    // The renderer uses the first enabled RenderSettings; the level's own lives and dies with the level.
    engine::RenderSettings* settings = GetComponent<engine::RenderSettings>();
    // A RenderSettings already on this object is reused, so calling again overwrites its values
    // instead of adding a second one.
    if (!settings) settings = &GetGameObject().AddComponent<engine::RenderSettings>();
    settings->m_ambientColor = AmbientColor();
    settings->m_hemisphereAmbient = m_ambientMode == AmbientMode::Trilight;
    settings->m_ambientSkyColor = Scaled(m_ambientSkyColor, m_ambientIntensity);
    settings->m_ambientGroundColor = Scaled(m_ambientGroundColor, m_ambientIntensity);
    settings->m_fog = m_enableFog;
    settings->m_fogColor = m_fogColor;
    if (const engine::Material* sky = m_skyBoxMaterial.Get()) {
        // The sky's colour overhead, down to the fog's at the horizon, where the distant sea fades into it.
        settings->m_skyGradient = true;
        settings->m_skyColor = sky->color;
        settings->m_horizonColor = m_enableFog ? m_fogColor : sky->color;
        std::vector<engine::Camera*> cameras;
        GetGameObject().GetComponentsInChildren(cameras, true);
        // The main camera may sit outside the level's hierarchy, so it is added by hand; if it is
        // also a child, it just gets the same colour twice.
        if (engine::Camera* main = engine::Camera::Main()) cameras.push_back(main);
        for (engine::Camera* camera : cameras) camera->m_backgroundColor = sky->color;
    }

    static const engine::Tag lightTag = engine::Tag::Of("DirectionalLight");
    engine::GameObject* lightObject = GetWorld().FindWithTag(lightTag);
    engine::Light* light = lightObject ? lightObject->GetComponent<engine::Light>() : nullptr;
    // Stored even when null, so after a repeated call DirectionalLight() doesn't keep returning a
    // light found earlier.
    m_directionalLight = light;
    if (!light) return;
    light->m_intensity = m_directionalLightIntensity;
    light->m_color = m_directionalLightColor;
}

}  // namespace game
