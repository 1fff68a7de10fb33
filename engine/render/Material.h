#pragma once
// How a surface looks: a data asset, shared by every renderer that names it.
//   {"data": "Material", "values": {"color": "#d04040", "emission": "#000000", "blend": "Opaque",
//                                   "floats": [{"name": "specular", "value": 0.4}]}}
// The lit shader reads the named floats "specular" (highlight strength, 0..1, off by default), "shininess"
// (highlight exponent, 1..256), "rim" (a light edge around the silhouette that lifts the hero and loot off the
// ground, 0..1), "faceted" (1: one normal per triangle, taken from the surface itself, so smooth meshes read as
// cut facets) and "waves" (0..1: animated swells for water); game code may keep any other named values here. Fading objects use "blend": "Alpha" and
// lower the colour's alpha on their own copy (MeshRenderer::MaterialInstance).

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class BlendMode : uint8_t { Opaque, Alpha };

template <> struct EnumNames<BlendMode> {
    static constexpr std::pair<BlendMode, std::string_view> values[] = {{BlendMode::Opaque, "Opaque"},
                                                                       {BlendMode::Alpha, "Alpha"}};
};

struct MaterialFloat {
    std::string name;
    float value = 0.f;

    static void Describe(Fields<MaterialFloat>& f);
};

struct Material {
    Color color = Color::White();      // multiplies the mesh's vertex colours; alpha used with Alpha blending
    Color emission = Color::Black();   // added after lighting, so it glows in the shade too
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;                   // false: the colour as it is, no light or shadow (fog still applies)
    std::vector<MaterialFloat> floats;

    float GetFloat(std::string_view name, float fallback = 0.f) const;
    void SetFloat(std::string_view name, float value);

    static void Describe(Fields<Material>& f);
};

}  // namespace engine
