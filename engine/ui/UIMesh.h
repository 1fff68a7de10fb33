#pragma once
// The triangles one graphic draws, in its rect transform's local space (canvas units, y up). Built only when
// something it depends on changes; the per-frame pass just maps it to the screen.
//
// Colours are applied while drawing, so fades do not rebuild meshes: the first `secondaryCount` vertices take
// the graphic's secondary colour (a text outline), the rest its main colour.

#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct UIVertex {
    Vector2 position;
    Vector2 uv;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    uint32_t secondaryCount = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        secondaryCount = 0;
    }
    // Room for `quads` quads (never less than there is), so rebuilds up to that size take no memory.
    void Reserve(size_t quads) {
        vertices.reserve(4 * quads);
        indices.reserve(6 * quads);
    }
    // An axis-aligned quad; uv0 belongs to the top-left corner (textures run top to bottom).
    void AddQuad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({{min.x, max.y}, {uv0.x, uv0.y}});
        vertices.push_back({{max.x, max.y}, {uv1.x, uv0.y}});
        vertices.push_back({{max.x, min.y}, {uv1.x, uv1.y}});
        vertices.push_back({{min.x, min.y}, {uv0.x, uv1.y}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    uint32_t AddVertex(Vector2 position, Vector2 uv) {
        vertices.push_back({position, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

}  // namespace engine
