/*
 * Maps the quality settings to content fields, checks them at load and turns a chosen level into
 * the world's drawing size. Link reports each value outside its range under its own path, At picks
 * an entry, and WorldPixelSize applies that entry's scale and row cap to the window's size.
 */
#include "engine/render/RenderQuality.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderQuality::Describe(Fields<RenderQuality>& f) {
    f("name", &RenderQuality::name)("shadows", &RenderQuality::shadows)("shadowMapSize", &RenderQuality::shadowMapSize)(
        "shadowSoftness", &RenderQuality::shadowSoftness)("renderScale", &RenderQuality::renderScale)(
        "maxWorldRows", &RenderQuality::maxWorldRows);
}

void RenderQualityLevels::Describe(Fields<RenderQualityLevels>& f) { f("levels", &RenderQualityLevels::levels); }

void RenderQualityLevels::Link(DecodeContext& context) {
    DecodeContext::Scope list(context, "levels");
    if (levels.empty()) context.Fail("at least one quality level");
    for (size_t i = 0; i < levels.size(); ++i) {
        const RenderQuality& q = levels[i];
        DecodeContext::Scope level(context, std::to_string(i));
        // The nested scopes build the path an error is reported under, such as
        // levels/1/shadowSoftness. The expected texts repeat the limits as literals, so a changed
        // constant needs its text changed too.
        const auto check = [&](const char* field, bool ok, const std::string& expected) {
            if (ok) return;
            DecodeContext::Scope at(context, field);
            context.Fail(expected);
        };
        check("shadowMapSize", q.shadowMapSize >= RenderQuality::kMinShadowMapSize &&
                                   q.shadowMapSize <= RenderQuality::kMaxShadowMapSize,
              "a shadow map size from 256 to 4096 texels");
        check("shadowSoftness", q.shadowSoftness >= 0.f && q.shadowSoftness <= RenderQuality::kMaxShadowSoftness,
              "a shadow softness from 0 to 3 texels");
        check("renderScale", q.renderScale >= RenderQuality::kMinRenderScale && q.renderScale <= 1.f,
              "a render scale from 0.25 to 1");
        check("maxWorldRows", q.maxWorldRows == 0 || q.maxWorldRows >= RenderQuality::kMinWorldRows,
              "0 (no limit) or at least 240 rows");
    }
}

// The list must not be empty. With three levels, -1 gives entry 0 and 99 gives entry 2.
const RenderQuality& RenderQualityLevels::At(int level) const {
    return levels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(levels.size()) - 1))];
}

PixelSize WorldPixelSize(const RenderQuality& quality, PixelSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return screen;
    // Clamped here as well, because SetQuality accepts a quality that never went through Link.
    float scale = std::clamp(quality.renderScale, RenderQuality::kMinRenderScale, 1.f);
    if (quality.maxWorldRows > 0) {
        // The smaller factor applies to both sides, which keeps the aspect: 1080 × 1920 capped at
        // 1100 rows gives 0.573, so 619 × 1100.
        scale = std::min(scale, static_cast<float>(quality.maxWorldRows) / static_cast<float>(screen.height));
    }
    const auto scaled = [&](int pixels) {
        // Rounds to the nearest pixel; the lower bound matters for tiny windows, where 1 pixel at
        // 0.25 would round to 0.
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(pixels) * scale)), 1, pixels);
    };
    return {scaled(screen.width), scaled(screen.height)};
}

}  // namespace engine
