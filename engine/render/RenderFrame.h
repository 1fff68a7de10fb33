#pragma once
// One frame as the render system hands it to a backend: camera, light, fog, mesh batches and their instances,
// blob shadows, camera-facing sprite geometry (texts, lines, trails, particles) and the screen-space overlays.
// Plain data, built without any GL, so batching and culling are tested headless.

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
struct Material;

struct MeshInstance {
    Matrix4 model;
    glm::mat3 normalMatrix;   // inverse transpose of the model's rotation and scale
};

// Renderers that share mesh, material and shadow receiving, drawn with one instanced call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool receiveShadows = false;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    float nearestDepth = 0.f;   // metres along the view to the first instance's centre
};

struct BlobShadow {
    Vector3 position;   // on the caster's underside, at the centre
    float radius = 0.f;
};

struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    uint32_t color;   // RGBA8, r in the lowest byte
};

struct SpriteBatch {
    const Image2D* texture = nullptr;   // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct RenderFrame {
    bool hasCamera = false;
    Matrix4 view {1.f};
    Matrix4 projection {1.f};
    Vector3 cameraPosition;
    Color clearColor = Color::Black();

    bool hasLight = false;
    Vector3 towardsLight = Vectors::Up;   // unit direction from a surface to the light
    Color lightColor = Color::White();    // colour × intensity
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.f, fogEnd = 1.f;
    float shadowStrength = 0.f;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque;        // nearest first, each batch's instances nearest first
    std::vector<MeshBatch> transparent;   // back to front
    std::vector<BlobShadow> blobs;

    std::vector<SpriteVertex> spriteVertices;
    std::vector<uint32_t> spriteIndices;
    std::vector<SpriteBatch> sprites;

    std::vector<const DrawList2D*> overlays;

    void Clear();
};

struct RenderStats {
    int drawCalls = 0;        // every GL draw call of the frame, overlay commands included
    int meshBatches = 0;
    int meshInstances = 0;
    int culled = 0;           // mesh renderers outside the camera's view
    int triangles = 0;
    int overlayCommands = 0;
};

}  // namespace engine
