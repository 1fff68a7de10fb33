#pragma once
// Graphics quality levels: how shadows are drawn and how many pixels the world is drawn at. The list is a data
// asset, content/settings/quality.json:
//   {"data": "RenderQualityLevels", "values": {"levels": [
//       {"name": "Balanced", "shadows": "Map", "shadowMapSize": 1024, "shadowSoftness": 1, "maxWorldRows": 960}]}}
// The save record's quality level indexes the list (past either end: the nearest level). Level 0 is what a new
// save has, so it is the level tuned for the phones the game is made for.
//
// The world (meshes, sky, world sprites) is drawn at renderScale of the window's size along each side, and no
// taller than maxWorldRows, then scaled up; the interface is always drawn at the window's full resolution.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/window/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodeContext;

enum class ShadowMode : uint8_t {
    Blob,   // a soft disc under each caster: cheap, and drawn by every backend
    Map,    // a shadow map from the directional light, filtered soft
};

template <> struct EnumNames<ShadowMode> {
    static constexpr std::pair<ShadowMode, std::string_view> values[] = {{ShadowMode::Blob, "Blob"},
                                                                        {ShadowMode::Map, "Map"}};
};

struct RenderQuality {
    static constexpr int kMinShadowMapSize = 256, kMaxShadowMapSize = 4096;
    static constexpr float kMaxShadowSoftness = 3.f;
    static constexpr float kMinRenderScale = 0.25f;
    static constexpr int kMinWorldRows = 240;

    std::string name = "Default";
    ShadowMode shadows = ShadowMode::Map;
    int shadowMapSize = 1024;      // texels along each side, kMinShadowMapSize..kMaxShadowMapSize
    float shadowSoftness = 1.f;    // how far apart the filter's taps are, in texels, 0..kMaxShadowSoftness
    float renderScale = 1.f;       // the world's pixels per window pixel along each side, kMinRenderScale..1
    int maxWorldRows = 0;          // the world is drawn at most this many pixels tall; 0: no limit

    static void Describe(Fields<RenderQuality>& f);
};

struct RenderQualityLevels {
    static constexpr const char* kContentName = "settings/quality";
    std::vector<RenderQuality> levels;   // by quality level, at least one

    static void Describe(Fields<RenderQualityLevels>& f);
    // Content loading: every value within its range.
    void Link(DecodeContext& context);
    // The level's entry, the nearest one for a level past either end.
    const RenderQuality& At(int level) const;
};

// The size of the world's image for a window under a quality: scaled, capped in height, never below one pixel.
PixelSize WorldPixelSize(const RenderQuality& quality, PixelSize screen);

}  // namespace engine
