#pragma once
// What the UI canvas hands the renderer each frame: textured, coloured triangles in screen pixels (origin top
// left, y down), grouped into commands by texture and clip rectangle, drawn in order over the 3D world.
// Textures are CPU-side RGBA images the UI owns (glyph atlas, generated sprites); the renderer uploads a texture
// again whenever its version changes.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Image2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4, rows top to bottom
    uint32_t version = 1;        // bump after changing the pixels
    bool linearFilter = true;
};

struct Vertex2D {
    float x, y;       // screen pixels
    float u, v;       // texture coordinates 0..1
    uint32_t color;   // RGBA8, r in the lowest byte; multiplied with the texture
};

struct ClipRect {
    float x0 = 0, y0 = 0, x1 = 1e9f, y1 = 1e9f;   // screen pixels
};

struct DrawCommand2D {
    const Image2D* texture = nullptr;   // null: plain colour
    ClipRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
