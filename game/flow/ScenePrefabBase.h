#pragma once
// The component at the root of every level template: the level's navigation bake and, when it overrides them,
// its lighting (sky, ambient light, fog and the directional light tagged "DirectionalLight"), applied when the
// level starts.

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace game {

// How the ambient light is made. Skybox and Flat light every surface with the sky colour; Trilight lights
// surfaces facing up with the sky colour, facing down with the ground colour and sideways with the equator
// colour; the intensity scales them.
enum class AmbientMode : int32_t { Skybox = 0, Trilight = 1, Flat = 3 };

// The level's navmesh: baked from its static colliders on the walkable layers when the level loads (the bake
// is cached by the geometry's hash, so a level is baked once per run).
struct LevelNavMeshData {
    static void Describe(engine::Fields<LevelNavMeshData>& f);
    bool enabled = false;
    engine::NavMeshBuildSettings settings;
    std::vector<std::string> walkableLayers {"Ground"};
};

class ScenePrefabBase : public engine::Component {
public:
    static void Describe(engine::Fields<ScenePrefabBase>& f) { DescribeBase(f); }
    LevelNavMeshData m_navMeshData;
    bool m_overrideRenderSettings = false;
    engine::AssetRef<engine::Material> m_skyBoxMaterial;   // its colour: the sky overhead, and the cameras' clear
    AmbientMode m_ambientMode = AmbientMode::Skybox;
    engine::Color m_ambientSkyColor {0.54f, 0.6f, 0.7f};
    engine::Color m_ambientEquatorColor {0.45f, 0.45f, 0.45f};
    engine::Color m_ambientGroundColor {0.22f, 0.2f, 0.18f};
    float m_ambientIntensity = 1;
    bool m_enableFog = false;
    engine::Color m_fogColor = engine::Color::White();
    float m_directionalLightIntensity = 0.9f;
    engine::Color m_directionalLightColor = engine::Color::White();

    void Start() override { ApplyLighting(); }

    // The scene's render settings and directional light take the level's values (only when overriding).
    void ApplyLighting();
    engine::Light* DirectionalLight() const { return m_directionalLight.Get(); }
    engine::Color AmbientColor() const;   // the flat ambient, or Trilight's from the side

protected:
    template <class T> static void DescribeBase(engine::Fields<T>& f);

private:
    engine::Ref<engine::Light> m_directionalLight;
};

template <class T> void ScenePrefabBase::DescribeBase(engine::Fields<T>& f) {
    f("m_navMeshData", &ScenePrefabBase::m_navMeshData)("m_overrideRenderSettings", &ScenePrefabBase::m_overrideRenderSettings)
     ("m_skyBoxMaterial", &ScenePrefabBase::m_skyBoxMaterial)("m_ambientMode", &ScenePrefabBase::m_ambientMode)
     ("m_ambientSkyColor", &ScenePrefabBase::m_ambientSkyColor)
     ("m_ambientEquatorColor", &ScenePrefabBase::m_ambientEquatorColor)
     ("m_ambientGroundColor", &ScenePrefabBase::m_ambientGroundColor)
     ("m_ambientIntensity", &ScenePrefabBase::m_ambientIntensity)("m_enableFog", &ScenePrefabBase::m_enableFog)
     ("m_fogColor", &ScenePrefabBase::m_fogColor)
     ("m_directionalLightIntensity", &ScenePrefabBase::m_directionalLightIntensity)
     ("m_directionalLightColor", &ScenePrefabBase::m_directionalLightColor);
}

}  // namespace game

template <> struct engine::EnumNames<game::AmbientMode> {
    static constexpr std::pair<game::AmbientMode, std::string_view> values[] = {
        {game::AmbientMode::Skybox, "Skybox"}, {game::AmbientMode::Trilight, "Trilight"},
        {game::AmbientMode::Flat, "Flat"}};
};
