/*
 * Gathers the scene's renderers into one RenderFrame per Render call and hands it to the backend
 * to draw or capture. BuildFrame sets camera, quality, ambient and light first, because the later
 * steps read them: mesh batches, then blob shadows or shadow-map casters, then sprites. Batches
 * are ranges into shared instance and index arrays that only grow while a frame is built, so
 * earlier ranges stay valid. A level asked for with SetQualityLevel waits for the next frame that
 * has a camera. Overlay lists are borrowed pointers, dropped at the end of Render.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldFont.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

// Sections: creation · quality · the frame · mesh batches · shadows · sprites (lines, trails, particles, texts).

namespace engine {
namespace {

constexpr float kFontPixelHeight = 48.f;

// The soft disc particles are drawn with.
std::unique_ptr<Image2D> MakeParticleImage() {
    auto image = std::make_unique<Image2D>();
    constexpr int kSize = 32;
    image->width = kSize;
    image->height = kSize;
    image->rgba.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1 across the image: x = 0 gives -0.969 and x = 31 gives
            // 0.969, so the disc is symmetric about the middle.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.f - 1.f;
            // Opaque out to 0.45 of the radius, then a smooth fall to nothing at the rim. Halfway,
            // at 0.725, alpha is 0.5 and is stored as 128.
            const float alpha = 1.f - SmoothStep(0.f, 1.f, InverseLerp(0.45f, 1.f, std::sqrt(dx * dx + dy * dy)));
            uint8_t* p = &image->rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            // White throughout, so the shape lies in alpha alone and the colour can come from the
            // vertices.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(alpha * 255.f + 0.5f);
        }
    }
    return image;
}

// The six planes of the view volume as (normal, distance), normals pointing inwards.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    // glm matrices are indexed column first, so a row is gathered across the four columns.
    const auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // A point is inside when -w <= x, y, z <= w in clip space. Each of these bounds is a sum or
    // difference of the fourth row and another: w + x >= 0 is the left plane, w - x >= 0 the
    // right.
    std::array<Vector4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                     row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Scaling to a unit normal makes the plane equation give a distance in metres, which
    // SphereOutside compares with a radius. The floor avoids dividing by zero for a degenerate
    // matrix.
    for (Vector4& p : planes) p /= std::max(glm::length(Vector3(p)), 1e-12f);
    return planes;
}

// One plane with the whole sphere behind it is enough to reject. A sphere near a corner of the
// volume may pass although it is outside, which costs a draw but never hides something visible.
bool SphereOutside(const std::array<Vector4, 6>& planes, const Vector3& center, float radius) {
    for (const Vector4& p : planes) {
        if (glm::dot(Vector3(p), center) + p.w < -radius) return true;
    }
    return false;
}

// A camera-facing strip through the points; width and colour are asked per point (its index, and 0..1 along).
template <class WidthAt, class ColorAt>
void AppendRibbon(RenderFrame& frame, const std::vector<Vector3>& points, const Vector3& cameraPosition,
                  const Vector3& fallbackSide, WidthAt widthAt, ColorAt colorAt) {
    // A single point has no direction, and the division by n - 1 below needs at least two.
    if (points.size() < 2) return;
    const auto first = static_cast<uint32_t>(frame.spriteVertices.size());
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, so the strip bends evenly at a
        // corner; the ends use their one neighbour.
        const Vector3 tangent = Normalized(points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]);
        Vector3 side = Normalized(Cross(tangent, cameraPosition - points[i]));
        if (side == Vectors::Zero) side = fallbackSide;   // looking straight along the line
        // The fraction goes by point index and not by length, so unevenly spaced points stretch
        // the gradient.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 offset = side * (widthAt(i, t) * 0.5f);
        const uint32_t color = PackColor(colorAt(i, t));
        frame.spriteVertices.push_back({points[i] + offset, {t, 0.f}, color});
        frame.spriteVertices.push_back({points[i] - offset, {t, 1.f}, color});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = first + i * 2;
        // Each point left two vertices, the +side one first, so a segment joins a, a + 1 with a +
        // 2, a + 3 as two triangles. Three points make 6 vertices and 12 indices.
        frame.spriteIndices.insert(frame.spriteIndices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void AppendQuad(RenderFrame& frame, const Vector3& origin, const Vector3& right, const Vector3& up, float x0, float y0,
                float x1, float y1, float u0, float u1, float vBottom, float vTop, uint32_t color) {
    // Indices are absolute within the frame's vertex array, so the base has to be read before the
    // corners are pushed. Corners go top left, top right, bottom right, bottom left.
    const auto first = static_cast<uint32_t>(frame.spriteVertices.size());
    frame.spriteVertices.push_back({origin + right * x0 + up * y1, {u0, vTop}, color});
    frame.spriteVertices.push_back({origin + right * x1 + up * y1, {u1, vTop}, color});
    frame.spriteVertices.push_back({origin + right * x1 + up * y0, {u1, vBottom}, color});
    frame.spriteVertices.push_back({origin + right * x0 + up * y0, {u0, vBottom}, color});
    frame.spriteIndices.insert(frame.spriteIndices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

// Resets the flags and empties the lists, which keep their capacity for the next frame. Values
// such as the fog colour or the light's direction stay from an earlier frame and mean something
// only while their flag is set.
void RenderFrame::Clear() {
    hasCamera = false;
    hasLight = false;
    fog = false;
    skyGradient = false;
    shadows = ShadowMode::Blob;
    instances.clear();
    opaque.clear();
    transparent.clear();
    blobs.clear();
    shadowCasters.clear();
    spriteVertices.clear();
    spriteIndices.clear();
    sprites.clear();
    overlays.clear();
}

// ------------------------------------------------------------------------------------------------ creation

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : m_backend(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(PixelSize screen) {
    return std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>(screen));
}

// Returns null when the backend cannot be created, so the caller has to check before using the
// system.
std::unique_ptr<RenderSystem> RenderSystem::CreateGl(Window& window, const RenderFeatures& allowed) {
    auto backend = GlRenderBackend::Create(window, allowed);
    if (!backend) return nullptr;
    return std::make_unique<RenderSystem>(std::move(backend));
}

RenderSystem* RenderSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

// Loads the font on first use. A failure is remembered, so it is logged once and not tried again
// every frame; callers get null from then on.
WorldFont* RenderSystem::Font() {
    if (!m_font && !m_fontFailed) {
        std::string error;
        m_font = WorldFont::Load(WorldFont::kDefaultPath, kFontPixelHeight, error);
        if (!m_font) {
            m_fontFailed = true;
            Log::Error("render: world text is off: {}", error);
        }
    }
    return m_font.get();
}

// ------------------------------------------------------------------------------------------------ quality

void RenderSystem::SetQualityLevel(int level) {
    // Only records the wish. The list of levels is looked up while a frame is built, so this may
    // be called before content is available.
    m_qualityLevel = level;
    m_qualityPending = true;
}

void RenderSystem::SetQuality(const RenderQuality& quality) {
    m_quality = quality;
    // Drops a level still waiting, which would otherwise overwrite this quality on the next frame.
    // Of the two setters, the last call wins.
    m_qualityPending = false;
}

void RenderSystem::ApplyQualityLevel() {
    if (!m_qualityPending) return;
    // Cleared before the lookup, so a missing list is not searched for again each frame; another
    // SetQualityLevel call is needed to retry.
    m_qualityPending = false;
    Engine* engine = Engine::CurrentOrNull();
    const auto levels =
        engine ? engine->Content().Find<RenderQualityLevels>(RenderQualityLevels::kContentName) : nullptr;
    if (!levels || levels->levels.empty()) return;   // no game content: the built-in quality
    m_quality = levels->At(m_qualityLevel);
    // For the log only; BuildFrame decides per frame and also requires a light for shadow maps.
    const bool maps = m_quality.shadows == ShadowMode::Map && m_backend->Features().shadowMaps;
    const PixelSize world = WorldPixelSize(m_quality, ScreenSize());
    Log::Info("render: graphics quality {} \"{}\": {} shadows, the world drawn at {}x{}", m_qualityLevel,
              m_quality.name, maps ? "shadow-mapped" : "blob", world.width, world.height);
}

// ------------------------------------------------------------------------------------------------ the frame

void RenderSystem::Render() {
    BuildFrame();
    RenderStats stats;
    stats.meshBatches = static_cast<int>(m_frame.opaque.size() + m_frame.transparent.size());
    stats.meshInstances = static_cast<int>(m_frame.instances.size());
    // BuildFrame counts culled renderers straight into m_stats, so the number is carried over
    // before m_stats is replaced below.
    stats.culled = m_stats.culled;
    for (const auto* batches : {&m_frame.opaque, &m_frame.transparent}) {
        // Counts the mesh the batch really draws, which may be the low-detail one: 12 triangles in
        // 10 instances add 120.
        for (const MeshBatch& b : *batches) stats.triangles += static_cast<int>(b.mesh->TriangleCount() * b.instanceCount);
    }
    for (const DrawList2D* list : m_frame.overlays) stats.overlayCommands += static_cast<int>(list->commands.size());

    const Time* time = Time::CurrentOrNull();
    // At or past the requested frame, so a request for a frame number that has already gone by is
    // still served.
    if (m_captureFrame && time && time->FrameCount() >= *m_captureFrame) {
        // Cleared first, so a request gets one attempt even if the capture fails. Capture takes
        // the place of Draw for this frame.
        m_captureFrame.reset();
        Image2D image;
        if (m_backend->Capture(m_frame, image, stats)) {
            m_capture = std::move(image);
        } else {
            m_capture.reset();
            Log::Error("render: this renderer cannot capture frames (headless runs have no GL)");
        }
    } else {
        m_backend->Draw(m_frame, stats);
    }
    m_stats = stats;
    // The lists belong to their owners and are only promised for this frame.
    m_frame.overlays.clear();
    m_overlays.clear();
}

void RenderSystem::BuildFrame() {
    m_frame.Clear();
    m_frame.overlays = m_overlays;
    m_stats.culled = 0;
    Camera* camera = MainCamera();
    // Without a camera the frame carries just the overlays, and a waiting quality level keeps
    // waiting.
    if (!camera) return;

    m_frame.hasCamera = true;
    m_frame.view = camera->ViewMatrix();
    m_frame.projection = camera->ProjectionMatrix();
    m_frame.cameraPosition = camera->GetTransform().Position();
    m_frame.clearColor = camera->m_backgroundColor;
    // Wrapped every hour before narrowing to float, whose steps grow with the value and would make
    // animation jerky after a long run.
    if (const Time* time = Time::CurrentOrNull()) m_frame.time = static_cast<float>(std::fmod(time->UnscaledTime(), 3600.0));

    ApplyQualityLevel();
    m_frame.quality = m_quality;
    // A shadow map needs the light's direction as well as a capable backend; failing either, the
    // frame falls back to blob shadows.
    const bool maps = m_quality.shadows == ShadowMode::Map && m_backend->Features().shadowMaps && !m_lights.empty();
    m_frame.shadows = maps ? ShadowMode::Map : ShadowMode::Blob;

    if (!m_settings.empty()) {
        const RenderSettings& s = *m_settings.front();
        m_frame.ambient = s.m_ambientColor;
        m_frame.ambientSky = s.m_hemisphereAmbient ? s.m_ambientSkyColor : s.m_ambientColor;
        m_frame.ambientGround = s.m_hemisphereAmbient ? s.m_ambientGroundColor : s.m_ambientColor;
        m_frame.skyGradient = s.m_skyGradient;
        m_frame.skyColor = s.m_skyColor;
        m_frame.horizonColor = s.m_horizonColor;
        // Fog whose end is not beyond its start has no distance to fade over, so it is switched
        // off.
        m_frame.fog = s.m_fog && s.m_fogEnd > s.m_fogStart;
        m_frame.fogColor = s.m_fogColor;
        m_frame.fogStart = s.m_fogStart;
        m_frame.fogEnd = s.m_fogEnd;
        m_frame.shadowStrength = Clamp01(s.m_shadowStrength);
    } else {
        m_frame.ambient = m_frame.ambientSky = m_frame.ambientGround = kDefaultAmbient;
        m_frame.shadowStrength = kDefaultShadowStrength;
    }
    if (!m_lights.empty()) {
        const Light& light = *m_lights.front();
        m_frame.hasLight = true;
        // Forward is the way the light shines; surfaces need the opposite direction.
        m_frame.towardsLight = -light.GetTransform().Forward();
        m_frame.lightColor = light.m_color * light.m_intensity;
    }

    // Must come before the shadow casters, which append their own instances behind these.
    BuildMeshBatches(m_frame.projection * m_frame.view);
    if (m_frame.shadows == ShadowMode::Blob) {
        BuildBlobShadows();
    } else if (m_backend->Draws()) {
        BuildShadowCasters();
    }
    // A backend that does not draw still gets mesh batches and blob shadows, but no sprites, so
    // the font is not loaded for it either.
    if (m_backend->Draws()) BuildSprites();
}

// ------------------------------------------------------------------------------------------------ mesh batches

void RenderSystem::BuildMeshBatches(const Matrix4& viewProjection) {
    const auto planes = FrustumPlanes(viewProjection);
    const Camera& camera = *MainCamera();
    const Vector3 cameraForward = camera.GetTransform().Forward();
    // Pixels per metre at one metre's depth, to tell how large a renderer is on screen.
    const float focalPixels = static_cast<float>(ScreenSize().height) * 0.5f /
                              std::tan(Clamp(camera.m_fieldOfView, 1.f, 179.f) * kDeg2Rad * 0.5f);
    std::vector<SortItem>& opaque = m_opaqueScratch;
    std::vector<SortItem>& transparent = m_transparentScratch;
    opaque.clear();
    transparent.clear();
    uint32_t order = 0;
    for (MeshRenderer* r : m_meshes) {
        const Mesh* mesh = r->GetMesh();
        const Material* material = r->GetMaterial();
        if (!mesh || !material || mesh->Indices().empty()) continue;
        const Bounds bounds = r->WorldBounds();
        // The half-diagonal of the box, so the sphere encloses it: a 2 m cube has extents of 1, 1,
        // 1 and a radius of 1.73.
        const float radius = Magnitude(bounds.extents);
        if (SphereOutside(planes, bounds.center, radius)) {
            ++m_stats.culled;
            continue;
        }
        float depth = Dot(bounds.center - m_frame.cameraPosition, cameraForward);
        if (!std::isfinite(depth)) depth = 0.f;   // a NaN would break the sorts' strict order
        // Compares the diameter in pixels, 2 * radius * focalPixels / depth, with the limit,
        // multiplied out to avoid the division. At 60 degrees and 960 rows focalPixels is 831, so
        // a radius of 0.5 m at 10 m covers 83 pixels. The floor on depth keeps renderers around or
        // behind the eye at full detail unless they are minute.
        if (mesh->LowDetail() && 2.f * radius * focalPixels < kLowDetailPixels * std::max(depth, 1e-3f)) {
            mesh = mesh->LowDetail();
        }
        (material->blend == BlendMode::Opaque ? opaque : transparent).push_back({r, mesh, depth, order++});
    }
    // Opaque: grouped into batches, each batch's instances nearest first so the depth test rejects hidden pixels
    // before they are shaded; the batches are ordered by their nearest instance below. Ties keep creation order,
    // so the frame is the same on every run. (std::sort with the order as the last key: std::stable_sort would
    // take a buffer from the heap every frame.)
    std::sort(opaque.begin(), opaque.end(), [](const SortItem& a, const SortItem& b) {
        // The keys before depth are the ones emit compares to start a new batch. A property added
        // there belongs here too, or equal renderers would be scattered over several batches.
        const MeshRenderer &ra = *a.renderer, &rb = *b.renderer;
        return std::make_tuple(ra.GetMaterial(), a.mesh, ra.m_receiveShadows, ra.m_backdrop, a.depth, a.order) <
               std::make_tuple(rb.GetMaterial(), b.mesh, rb.m_receiveShadows, rb.m_backdrop, b.depth, b.order);
    });
    std::sort(transparent.begin(), transparent.end(), [](const SortItem& a, const SortItem& b) {
        // Farthest first, because blending needs what lies behind to be drawn already. Equal
        // depths fall back to list order.
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });

    const auto emit = [&](const std::vector<SortItem>& items, std::vector<MeshBatch>& batches) {
        for (const SortItem& item : items) {
            MeshRenderer& r = *item.renderer;
            // Transparent batches only merge neighbours in depth order, so the sort survives.
            if (batches.empty() || batches.back().material != r.GetMaterial() || batches.back().mesh != item.mesh ||
                batches.back().receiveShadows != r.m_receiveShadows || batches.back().backdrop != r.m_backdrop) {
                // The first item's depth becomes nearestDepth, which holds for opaque batches
                // since their items arrive nearest first. For transparent items in the order A, B,
                // A this makes three batches.
                batches.push_back({item.mesh, r.GetMaterial(), r.m_receiveShadows, r.m_backdrop,
                                   static_cast<uint32_t>(m_frame.instances.size()), 0, item.depth});
            }
            const Matrix4& model = r.GetTransform().WorldMatrix();
            // Normals need the inverse transpose to stay perpendicular under uneven scale: a model
            // stretched by 2 along x gets 0.5 there.
            m_frame.instances.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
            ++batches.back().instanceCount;
        }
    };
    emit(opaque, m_frame.opaque);
    emit(transparent, m_frame.transparent);
    // Moves the batch records only; firstInstance still points at the same instances. As the last
    // key it settles equal depths, and backdrop comes first so that backdrops end up behind all
    // nearer work in the draw order.
    std::sort(m_frame.opaque.begin(), m_frame.opaque.end(), [](const MeshBatch& a, const MeshBatch& b) {
        return std::make_tuple(a.backdrop, a.nearestDepth, a.firstInstance) <
               std::make_tuple(b.backdrop, b.nearestDepth, b.firstInstance);
    });
}

// ------------------------------------------------------------------------------------------------ shadows

void RenderSystem::BuildShadowCasters() {
    const ShadowFrustum fit =
        FitShadowFrustum(m_frame.projection * m_frame.view, m_frame.towardsLight, m_quality.shadowMapSize);
    m_frame.shadowViewProjection = fit.viewProjection;
    m_frame.shadowTexelMetres = fit.texelMetres;
    // Culled against the light's volume and not the camera's, since an object off screen can still
    // throw its shadow into view.
    const auto planes = FrustumPlanes(fit.viewProjection);
    std::vector<SortItem>& casters = m_casterScratch;
    casters.clear();
    uint32_t order = 0;
    for (MeshRenderer* r : m_meshes) {
        const Mesh* mesh = r->GetMesh();
        // A renderer without a material is not drawn by BuildMeshBatches, so it casts nothing
        // either.
        if (!r->m_castShadows || !mesh || mesh->Indices().empty() || !r->GetMaterial()) continue;
        const Bounds bounds = r->WorldBounds();
        if (SphereOutside(planes, bounds.center, Magnitude(bounds.extents))) continue;
        // A silhouette in a map texel a few centimetres wide needs no more than the low-detail triangles.
        casters.push_back({r, mesh->LowDetail() ? mesh->LowDetail() : mesh, 0.f, order++});
    }
    std::sort(casters.begin(), casters.end(), [](const SortItem& a, const SortItem& b) {
        // Grouping by mesh alone is enough, as the material plays no part in the shadow map; this
        // gives fewer batches than the visible pass.
        return a.mesh != b.mesh ? a.mesh->Id() < b.mesh->Id() : a.order < b.order;
    });
    for (const SortItem& item : casters) {
        if (m_frame.shadowCasters.empty() || m_frame.shadowCasters.back().mesh != item.mesh) {
            // The range starts at the current end of the shared instance array, behind the
            // instances of the visible batches.
            m_frame.shadowCasters.push_back(
                {item.mesh, nullptr, false, false, static_cast<uint32_t>(m_frame.instances.size()), 0, 0.f});
        }
        const Matrix4& model = item.renderer->GetTransform().WorldMatrix();
        m_frame.instances.push_back({model, glm::mat3(1.f)});   // depth only: no normals
        ++m_frame.shadowCasters.back().instanceCount;
    }
}

void RenderSystem::BuildBlobShadows() {
    // Casters outside the view are kept here, and the cut below goes by distance from the eye
    // alone.
    for (MeshRenderer* r : m_meshes) {
        if (!r->m_castShadows || !r->GetMesh()) continue;
        const Bounds bounds = r->WorldBounds();
        // Half as wide again as the caster's footprint, so the soft edge shows around it.
        m_frame.blobs.push_back({{bounds.center.x, bounds.Min().y, bounds.center.z},
                                 1.5f * std::max(bounds.extents.x, bounds.extents.z)});
    }
    if (m_frame.blobs.size() <= kMaxBlobShadows) return;
    const Vector3 eye = m_frame.cameraPosition;
    // Only the nearest kMaxBlobShadows have to be found, so the rest is left unsorted and cut off.
    // Squared distances give the same order without a square root.
    std::partial_sort(m_frame.blobs.begin(), m_frame.blobs.begin() + kMaxBlobShadows, m_frame.blobs.end(),
                      [&](const BlobShadow& a, const BlobShadow& b) {
                          return SqrMagnitude(a.position - eye) < SqrMagnitude(b.position - eye);
                      });
    m_frame.blobs.resize(kMaxBlobShadows);
}

// ------------------------------------------------------------------------------------------------ sprites

void RenderSystem::BuildSprites() {
    const Transform& eye = MainCamera()->GetTransform();
    const Vector3 right = eye.Right(), up = eye.Up();
    // A batch covers the indices appended between beginBatch and endBatch, so the pairs must not
    // nest. endBatch drops a batch that received nothing, which spares an empty draw call.
    const auto beginBatch = [&](const Image2D* texture) {
        m_frame.sprites.push_back({texture, static_cast<uint32_t>(m_frame.spriteIndices.size()), 0});
    };
    const auto endBatch = [&] {
        SpriteBatch& batch = m_frame.sprites.back();
        batch.indexCount = static_cast<uint32_t>(m_frame.spriteIndices.size()) - batch.firstIndex;
        if (batch.indexCount == 0) m_frame.sprites.pop_back();
    };

    // Lines and trails: plain colour.
    beginBatch(nullptr);
    // The scratch vectors are members, so their memory is reused from frame to frame.
    std::vector<Vector3>& points = m_pointScratch;
    for (const LineRenderer* line : m_lines) {
        line->WorldPositions(points);
        AppendRibbon(m_frame, points, m_frame.cameraPosition, right,
                     [&](size_t, float t) { return Lerp(line->m_startWidth, line->m_endWidth, t); },
                     [&](size_t, float t) { return Lerp(line->m_startColor, line->m_endColor, t); });
    }
    std::vector<float>& ages = m_ageScratch;
    for (const TrailRenderer* trail : m_trails) {
        // Newest first, from the object back to the tail.
        points.clear();
        ages.clear();
        // While emitting, the strip starts at the object itself, which closes the gap to the last
        // recorded point.
        if (trail->m_emitting) {
            points.push_back(trail->GetTransform().Position());
            ages.push_back(0.f);
        }
        for (auto it = trail->Points().rbegin(); it != trail->Points().rend(); ++it) {
            // Points less than 0.1 mm apart would give no usable direction. Skipping both pushes
            // keeps points and ages the same length, as the lookups by index below require.
            if (!points.empty() && SqrMagnitude(points.back() - it->position) < 1e-8f) continue;
            points.push_back(it->position);
            ages.push_back(trail->AgeFraction(*it));
        }
        AppendRibbon(m_frame, points, m_frame.cameraPosition, right,
                     [&](size_t i, float) { return Lerp(trail->m_startWidth, trail->m_endWidth, ages[i]); },
                     [&](size_t i, float) { return Lerp(trail->m_startColor, trail->m_endColor, ages[i]); });
    }
    endBatch();

    if (!m_particles.empty()) {
        // Made once, on the first frame that has a particle burst, and shared by all of them.
        if (!m_particleImage) m_particleImage = MakeParticleImage();
        beginBatch(m_particleImage.get());
        for (const ParticleBurst* burst : m_particles) {
            for (const ParticleBurst::Particle& p : burst->Particles()) {
                const float life = burst->LifeFraction(p);
                const float half = Lerp(burst->m_startSize, burst->m_endSize, life) * 0.5f;
                const uint32_t color = PackColor(Lerp(burst->m_startColor, burst->m_endColor, life));
                // The camera's right and up axes turn the quad to face the view. v runs from 1 at
                // the bottom to 0 at the top.
                AppendQuad(m_frame, p.position, right, up, -half, -half, half, half, 0.f, 1.f, 1.f, 0.f, color);
            }
        }
        endBatch();
    }

    if (!m_texts.empty()) {
        WorldFont* font = Font();
        // Texts come last, so leaving here loses nothing else, and no batch has been opened yet.
        if (!font) return;
        beginBatch(&font->Atlas());
        std::vector<WorldFont::Quad>& quads = m_quadScratch;
        for (const TextRenderer* text : m_texts) {
            if (text->m_text.empty()) continue;
            quads.clear();
            const float align = text->m_alignment == TextRenderer::Alignment::Left    ? 0.f
                                : text->m_alignment == TextRenderer::Alignment::Right ? 1.f
                                                                                      : 0.5f;
            font->Layout(text->m_text, align, quads);
            const Transform& t = text->GetTransform();
            // Layout units become metres, with m_size as the height of a line: for a line height
            // of 60, a size of 2 at scale 1 makes each unit 1/30 m. Only the x scale counts, so
            // letters keep their proportions.
            const float scale = text->m_size * t.LossyScale().x / font->LineHeight();
            // Scale is folded into the axes, so the quads can be passed on in layout units. Text
            // that does not face the camera lies in its object's own plane.
            const Vector3 textRight = (text->m_faceCamera ? right : t.Right()) * scale;
            const Vector3 textUp = (text->m_faceCamera ? up : t.Up()) * scale;
            const uint32_t color = PackColor(text->m_color);
            for (const WorldFont::Quad& q : quads) {
                AppendQuad(m_frame, t.Position(), textRight, textUp, q.x0, q.y0, q.x1, q.y1, q.u0, q.u1, q.vBottom,
                           q.vTop, color);
            }
        }
        endBatch();
    }
}

}  // namespace engine
