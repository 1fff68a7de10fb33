#pragma once
// One frame as the render system hands it to a backend: camera, light, ambient, sky, fog, the quality it is drawn
// at, mesh batches and their instances, shadows (the shadow map's casters or blob shadows), camera-facing sprite
// geometry (texts, lines, trails, particles) and the screen-space overlays.
// Plain data, built without any GL, so batching and culling are tested headless.

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderQuality.h"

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
    bool backdrop = false;      // opaque: drawn after the other opaque batches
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

    float time = 0.f;   // seconds, for animated materials (water)

    bool hasLight = false;
    Vector3 towardsLight = Vectors::Up;   // unit direction from a surface to the light
    Color lightColor = Color::White();    // colour × intensity
    // Ambient light by the direction a surface faces: the sky's from above, the ground's from below, `ambient`
    // from the side. All three are the same for a flat ambient.
    Color ambient;
    Color ambientSky, ambientGround;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.f, fogEnd = 1.f;
    // A gradient behind the world, from the horizon's colour to the sky's overhead; without it, clearColor.
    bool skyGradient = false;
    Color skyColor, horizonColor;

    // Drawn at `quality`, except shadows: `shadows` says which this frame has (the backend may lack shadow maps).
    RenderQuality quality;
    ShadowMode shadows = ShadowMode::Blob;
    float shadowStrength = 0.f;      // blob shadows' darkness at their centre
    Matrix4 shadowViewProjection {1.f};
    float shadowTexelMetres = 0.f;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque;        // nearest first, backdrops last; each batch's instances nearest first
    std::vector<MeshBatch> transparent;   // back to front
    std::vector<BlobShadow> blobs;          // ShadowMode::Blob
    std::vector<MeshBatch> shadowCasters;   // ShadowMode::Map: drawn into the shadow map, material ignored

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
    int shadowCasters = 0;    // instances drawn into the shadow map
    int overlayCommands = 0;
};

}  // namespace engine
