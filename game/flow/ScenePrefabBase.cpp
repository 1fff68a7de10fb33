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

engine::Color ScenePrefabBase::AmbientColor() const {
    engine::Color ambient = m_ambientSkyColor;
    if (m_ambientMode == AmbientMode::Trilight) {
        ambient.r = (m_ambientSkyColor.r + m_ambientEquatorColor.r + m_ambientGroundColor.r) / 3.f;
        ambient.g = (m_ambientSkyColor.g + m_ambientEquatorColor.g + m_ambientGroundColor.g) / 3.f;
        ambient.b = (m_ambientSkyColor.b + m_ambientEquatorColor.b + m_ambientGroundColor.b) / 3.f;
    }
    return {ambient.r * m_ambientIntensity, ambient.g * m_ambientIntensity, ambient.b * m_ambientIntensity, 1.f};
}

void ScenePrefabBase::ApplyLighting() {
    if (!m_overrideRenderSettings) return;
    // The renderer uses the first enabled RenderSettings; the level's own lives and dies with the level.
    engine::RenderSettings* settings = GetComponent<engine::RenderSettings>();
    if (!settings) settings = &GetGameObject().AddComponent<engine::RenderSettings>();
    settings->m_ambientColor = AmbientColor();
    settings->m_fog = m_enableFog;
    settings->m_fogColor = m_fogColor;
    if (const engine::Material* sky = m_skyBoxMaterial.Get()) {
        std::vector<engine::Camera*> cameras;
        GetGameObject().GetComponentsInChildren(cameras, true);
        if (engine::Camera* main = engine::Camera::Main()) cameras.push_back(main);
        for (engine::Camera* camera : cameras) camera->m_backgroundColor = sky->color;
    }

    static const engine::Tag lightTag = engine::Tag::Of("DirectionalLight");
    engine::GameObject* lightObject = GetWorld().FindWithTag(lightTag);
    engine::Light* light = lightObject ? lightObject->GetComponent<engine::Light>() : nullptr;
    m_directionalLight = light;
    if (!light) return;
    light->m_intensity = m_directionalLightIntensity;
    light->m_color = m_directionalLightColor;
}

}  // namespace game
