// The frame the render system builds, checked without GL: batching, culling, sorting, blob shadows, sprites.

#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Like the null backend, but asks for everything to be built and keeps a copy of the last frame it was given.
class RecordingBackend final : public RenderBackend {
public:
    RenderFeatures Features() const override { return features; }
    PixelSize ScreenSize() const override { return {540, 960}; }
    // Answering true makes the render system build the sprite geometry too. NullRenderer below
    // shows that a frame for the null backend carries no sprites.
    bool Draws() const override { return true; }
    void Draw(const RenderFrame& frame, RenderStats&) override {
        // The frame is copied because the system refills its own RenderFrame in the next Render.
        // The copy is shallow where the frame holds pointers: meshes, materials and overlay lists
        // are still the originals, so tests can compare addresses.
        last = frame;
        overlaysSeen = frame.overlays.size();
    }
    bool Capture(const RenderFrame& frame, Image2D& image, RenderStats& stats) override {
        // Going through Draw keeps last and overlaysSeen up to date for a frame that arrives as a
        // capture.
        Draw(frame, stats);
        // A single opaque pixel is enough for a test to tell that the image came from here;
        // CaptureHappensOnTheRequestedFrame reads its alpha of 255.
        image.width = image.height = 1;
        image.rgba = {1, 2, 3, 255};
        return true;
    }
    RenderFrame last;
    size_t overlaysSeen = 0;
    RenderFeatures features;
};

// Fixture with a render system over a RecordingBackend and a camera at z = -10 looking along +z,
// so an object at z has a view depth of z + 10. Tests place shapes with Add, run a frame with
// Frame and inspect the recorded result.
class RenderFrameTest : public TestWorld {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the backend is moved into the system, which owns it from
        // then on. It stays valid as long as the engine keeps the system.
        m_backend = backend.get();
        // The system has to exist before the first render component is created, because components
        // register with it when they are enabled.
        m_render = &GetEngine().AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        GameObject& eye = Create("Camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        m_camera = &eye.AddComponent<Camera>();
        m_cube = std::make_shared<const Mesh>(Primitives::Cube());
        m_sphere = std::make_shared<const Mesh>(Primitives::Sphere());
    }

    // Every call makes a separate material. Batches compare materials by address, so two results
    // of this function end up in different batches even though their values are equal.
    static std::shared_ptr<const Material> MakeMaterial(BlendMode blend = BlendMode::Opaque) {
        auto m = std::make_shared<Material>();
        m->blend = blend;
        return m;
    }

    // The renderer is returned by reference so that a test can still change flags such as
    // m_castShadows or m_backdrop before the frame is built.
    MeshRenderer& Add(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material, Vector3 position) {
        GameObject& object = Create("Shape");
        object.GetTransform().SetPosition(position);
        MeshRenderer& r = object.AddComponent<MeshRenderer>();
        r.SetMesh(std::move(mesh));
        r.SetMaterial(std::move(material));
        return r;
    }

    // Runs one engine frame and returns the backend's copy of it. The reference names the same
    // object each time, so a later call overwrites what an earlier one returned.
    const RenderFrame& Frame() {
        Frames(1);
        return m_backend->last;
    }

    // Both pointers are non-owning: the engine owns the render system, which owns the backend.
    RecordingBackend* m_backend = nullptr;
    RenderSystem* m_render = nullptr;
    Camera* m_camera = nullptr;
    std::shared_ptr<const Mesh> m_cube, m_sphere;
};

TEST_F(RenderFrameTest, BatchesByMaterialAndMeshKeepingCreationOrder) {
    const auto a = MakeMaterial(), b = MakeMaterial();
    std::vector<MeshRenderer*> order;
    for (int i = 0; i < 12; ++i) {
        // Spheres are i = 0, 3, 6, 9 and the other eight are cubes; odd i takes a, even i takes b.
        // That gives two spheres and four cubes per material. The x positions differ but z does
        // not, so view depths tie and creation order has to decide. Cubes with b sit at x = 2, 0,
        // 0, 2, an order that sorting by straight-line distance would change.
        order.push_back(&Add(i % 3 == 0 ? m_sphere : m_cube, i % 2 ? a : b, {static_cast<float>(i % 4), 0, 0}));
    }
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 4u);   // {a, b} × {cube, sphere}
    EXPECT_TRUE(f.transparent.empty());
    EXPECT_EQ(f.instances.size(), 12u);
    int total = 0;
    for (const MeshBatch& batch : f.opaque) {
        total += static_cast<int>(batch.instanceCount);
        // Each batch's instances are the matching renderers in the order they were created.
        std::vector<const MeshRenderer*> expected;
        for (const MeshRenderer* r : order) {
            if (r->GetMaterial() == batch.material && r->GetMesh() == batch.mesh) expected.push_back(r);
        }
        ASSERT_EQ(expected.size(), batch.instanceCount);
        for (uint32_t k = 0; k < batch.instanceCount; ++k) {
            // A batch is a run of instanceCount entries from firstInstance in the frame's shared
            // instance array.
            EXPECT_EQ(f.instances[batch.firstInstance + k].model, expected[k]->GetTransform().WorldMatrix());
        }
    }
    EXPECT_EQ(total, 12);
    EXPECT_EQ(m_render->Stats().meshBatches, 4);
    EXPECT_EQ(m_render->Stats().triangles, 8 * 12 + 4 * static_cast<int>(m_sphere->TriangleCount()));
}

TEST_F(RenderFrameTest, OpaqueBatchesAndTheirInstancesRunNearestFirst) {
    const auto ground = MakeMaterial(), props = MakeMaterial();
    // Created out of depth order on purpose: the props have view depths 18, 12 and 16, the ground
    // 14. A batch is placed by its nearest instance, so props (12) come before ground (14),
    // although two of the props lie behind the ground cube.
    Add(m_cube, props, {0, 0, 8});
    Add(m_cube, ground, {0, 0, 4});
    Add(m_cube, props, {0, 0, 2});
    Add(m_cube, props, {0, 0, 6});
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.opaque[0].material, props.get());   // its nearest instance is 2 m in front of the origin
    EXPECT_FLOAT_EQ(f.opaque[0].nearestDepth, 12.f);
    // The fourth column of the model matrix is the translation, so this reads the world z of the
    // batch's k-th instance.
    const auto z = [&](const MeshBatch& b, uint32_t k) { return f.instances[b.firstInstance + k].model[3].z; };
    EXPECT_FLOAT_EQ(z(f.opaque[0], 0), 2.f);
    EXPECT_FLOAT_EQ(z(f.opaque[0], 1), 6.f);
    EXPECT_FLOAT_EQ(z(f.opaque[0], 2), 8.f);
    EXPECT_EQ(f.opaque[1].material, ground.get());
}

// A sea under the ground is nearer than the ground's far props, yet is drawn after all of them; a backdrop never
// shares a batch with the same mesh and material drawn normally.
TEST_F(RenderFrameTest, BackdropsRunAfterTheOtherOpaqueBatches) {
    const auto water = MakeMaterial(), ground = MakeMaterial();
    // View depths are 11 for this backdrop, 19 and 22 for the normal cubes and 13 for the sphere
    // backdrop. Sorting by depth alone would put both backdrops first; the flag has to outrank
    // depth. The water cubes share mesh and material, so the flag alone keeps them apart.
    Add(m_cube, water, {0, 0, 1}).m_backdrop = true;
    Add(m_cube, ground, {0, 0, 9});
    Add(m_cube, water, {0, 0, 12});
    Add(m_sphere, ground, {0, 0, 3}).m_backdrop = true;
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 4u);
    const auto at = [&](size_t i) { return std::make_tuple(f.opaque[i].mesh, f.opaque[i].material, f.opaque[i].backdrop); };
    EXPECT_EQ(at(0), std::make_tuple(m_cube.get(), ground.get(), false));
    EXPECT_EQ(at(1), std::make_tuple(m_cube.get(), water.get(), false));
    EXPECT_EQ(at(2), std::make_tuple(m_cube.get(), water.get(), true));   // the backdrops, nearest first
    EXPECT_EQ(at(3), std::make_tuple(m_sphere.get(), ground.get(), true));
}

TEST_F(RenderFrameTest, SmallOnScreenDrawsTheLowDetailMesh) {
    auto low = std::make_shared<const Mesh>(Primitives::Sphere(8, 6));
    Mesh full = Primitives::Sphere();
    // The low-detail mesh is attached while the mesh is still mutable; renderers take a shared
    // pointer to a const Mesh.
    full.SetLowDetail(low);
    const auto sphere = std::make_shared<const Mesh>(std::move(full));
    const auto material = MakeMaterial();
    // The sphere around its bounding box is 1.7 m across: about 140 pixels of the 960-pixel screen at 10 m,
    // about 29 at 50 m.
    Add(sphere, material, {0, 0, 0});
    Add(sphere, material, {0, 0, 40});
    const RenderFrame& f = Frame();
    // Both renderers have the same mesh and material, yet there are two batches: batching goes by
    // the mesh that is drawn, not the one that was set.
    ASSERT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.opaque[0].mesh, sphere.get());
    EXPECT_EQ(f.opaque[1].mesh, low.get());
    EXPECT_EQ(m_render->Stats().triangles, static_cast<int>(sphere->TriangleCount() + low->TriangleCount()));
}

struct CullCase {
    // Becomes part of the test's name, where googletest accepts letters, digits and underscores
    // but no spaces.
    const char* name;
    Vector3 position;
    bool visible;
};

class RenderCulling : public RenderFrameTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(RenderCulling, SkipsRenderersOutsideTheView) {
    Add(m_cube, MakeMaterial(), GetParam().position);
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.instances.size(), GetParam().visible ? 1u : 0u);
    // A renderer outside the view leaves no instance behind and is counted in the statistics
    // instead.
    EXPECT_EQ(m_render->Stats().culled, GetParam().visible ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(RenderSystem, RenderCulling, ::testing::Values(
    CullCase {"ahead", {0, 0, 0}, true},
    CullCase {"behind", {0, 0, -20}, false},
    CullCase {"far_left", {-30, 0, 0}, false},
    CullCase {"straddling_the_top_edge", {0, 5.9f, 0}, true},   // the view reaches 5.77 m up at 10 m
    CullCase {"beyond_the_far_plane", {0, 0, 2000}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFrameTest, DisabledAndInactiveRenderersAreNotDrawn) {
    MeshRenderer& off = Add(m_cube, MakeMaterial(), {});
    MeshRenderer& hidden = Add(m_cube, MakeMaterial(), {});
    Add(m_cube, MakeMaterial(), {});
    // Two ways of leaving the frame are covered: disabling the component and deactivating its
    // object. Enabling the first again brings back just that one, so the count goes from 1 to 2.
    off.SetEnabled(false);
    hidden.GetGameObject().SetActive(false);
    EXPECT_EQ(Frame().instances.size(), 1u);
    off.SetEnabled(true);
    EXPECT_EQ(Frame().instances.size(), 2u);
}

TEST_F(RenderFrameTest, TransparentRenderersSortBackToFrontAndOnlyMergeNeighbours) {
    const auto glass = MakeMaterial(BlendMode::Alpha), smoke = MakeMaterial(BlendMode::Alpha);
    Add(m_cube, glass, {0, 0, 1});
    Add(m_cube, smoke, {0, 0, 5});
    Add(m_cube, glass, {0, 0, 9});
    Add(m_cube, glass, {0, 0, 8});
    // The opaque cube lies between the transparent ones in depth, but goes to its own list and
    // does not split their order.
    Add(m_cube, MakeMaterial(), {0, 0, 3});
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 1u);
    // Depths 9, 8 (glass, merged), 5 (smoke), 1 (glass again: it cannot join the first batch).
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.transparent[0].material, glass.get());
    EXPECT_EQ(f.transparent[0].instanceCount, 2u);
    EXPECT_FLOAT_EQ(f.instances[f.transparent[0].firstInstance].model[3].z, 9.f);
    EXPECT_EQ(f.transparent[1].material, smoke.get());
    EXPECT_EQ(f.transparent[2].material, glass.get());
    EXPECT_FLOAT_EQ(f.instances[f.transparent[2].firstInstance].model[3].z, 1.f);
}

TEST_F(RenderFrameTest, MaterialInstanceFadesOneRendererInItsOwnBatch) {
    const auto shared = MakeMaterial(BlendMode::Alpha);
    MeshRenderer& fading = Add(m_cube, shared, {0, 0, 0});
    // Almost the same depth as the fading cube, and next to it in the sorted order. With one
    // material the two would merge, so the second batch comes from the material copy alone.
    Add(m_cube, shared, {0, 0, 0.001f});
    fading.MaterialInstance().color.a = 0.25f;
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.transparent.size(), 2u);
    EXPECT_FLOAT_EQ(shared->color.a, 1.f);   // the shared asset is untouched
    EXPECT_FLOAT_EQ(fading.GetMaterial()->color.a, 0.25f);
    EXPECT_EQ(&fading.MaterialInstance(), fading.GetMaterial());   // one copy, made once

    // Drops the private copy along with its faded alpha, so the two neighbours can merge again.
    fading.ReleaseMaterialInstance();
    EXPECT_EQ(fading.GetMaterial(), shared.get()) << "released, it draws with the shared material again";
    EXPECT_EQ(Frame().transparent.size(), 1u) << "and in the shared batch";
}

TEST_F(RenderFrameTest, BlobShadowsComeFromTheCastersNearestTheCamera) {
    for (int i = 0; i < RenderSystem::kMaxBlobShadows + 4; ++i) {
        // Twenty casters from z = 40 down to z = 21, the farthest created first. Taking the first
        // sixteen in creation order would fail; the nearest sixteen are those from z = 21 to z =
        // 36. The fixture has no light, and the frame carries blobs.
        MeshRenderer& r = Add(m_cube, MakeMaterial(), {0, 0.5f, static_cast<float>(40 - i)});
        r.m_castShadows = true;
    }
    Add(m_cube, MakeMaterial(), {0, 0, 0});   // not a caster
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.blobs.size(), static_cast<size_t>(RenderSystem::kMaxBlobShadows));
    for (const BlobShadow& blob : f.blobs) {
        EXPECT_LE(blob.position.z, 40.f - 4.f);   // the four farthest are left out
        EXPECT_FLOAT_EQ(blob.position.y, 0.f);    // the caster's underside
        EXPECT_FLOAT_EQ(blob.radius, 0.75f);      // half as wide again as its half-width
    }
}

// ---------------------------------------------------------------------------------------------- shadow maps

class ShadowFrameTest : public RenderFrameTest {
protected:
    void SetUp() override {
        // The base fixture has to run first, since it creates the render system and m_camera.
        RenderFrameTest::SetUp();
        // A level's camera: above and behind, looking down on the ground.
        m_camera->GetTransform().SetPosition({0, 15, -22});
        // Pitched 50 degrees down from a height of 15, the view's centre meets the ground near z =
        // -9.4. The 60 degree vertical field covers the ground from about z = -19 to z = 19, which
        // holds the casters placed around the origin.
        m_camera->GetTransform().SetRotation(Euler(50, 0, 0));
        Create("Sun").GetTransform().SetRotation(Euler(50, -30, 0));
        GetWorld().FindByName("Sun")->AddComponent<Light>();
    }

    // Gives every caster a material of its own, so shadow batches that still merge show that they
    // are grouped by mesh alone.
    MeshRenderer& Caster(std::shared_ptr<const Mesh> mesh, Vector3 position) {
        MeshRenderer& r = Add(std::move(mesh), MakeMaterial(), position);
        r.m_castShadows = true;
        return r;
    }

    // Sums instances, because one shadow batch can hold many casters.
    static int CasterCount(const RenderFrame& f) {
        int count = 0;
        for (const MeshBatch& b : f.shadowCasters) count += static_cast<int>(b.instanceCount);
        return count;
    }
};

TEST_F(ShadowFrameTest, CastersTheLightSeesIntoTheViewGoToTheShadowMapByMesh) {
    for (int i = 0; i < 4; ++i) Caster(m_cube, {static_cast<float>(i * 2 - 3), 0.5f, static_cast<float>(i)});
    Caster(m_sphere, {2, 0.5f, 4});
    Caster(m_cube, {0, 0.5f, -90});    // far behind the camera: its shadow falls nowhere in view
    Add(m_cube, MakeMaterial(), {0, 0, 6});   // not a caster
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.shadows, ShadowMode::Map);
    EXPECT_TRUE(f.blobs.empty());
    // Five casters with five different materials give two batches, one for the cubes and one for
    // the sphere.
    ASSERT_EQ(f.shadowCasters.size(), 2u);   // one batch per mesh
    EXPECT_EQ(CasterCount(f), 5);
    // The map's view holds every caster's centre.
    for (const MeshBatch& b : f.shadowCasters) {
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            // Takes the caster's centre into the light's clip space. After division by w, the map
            // covers -1 to 1 on each axis, and a caster beyond that would be cut off.
            const Vector4 p = f.shadowViewProjection * f.instances[b.firstInstance + i].model[3];
            EXPECT_LE(std::fabs(p.x / p.w), 1.f);
            EXPECT_LE(std::fabs(p.y / p.w), 1.f);
            EXPECT_LE(std::fabs(p.z / p.w), 1.f);
        }
    }
    // The camera's own batches still hold every visible renderer once.
    size_t drawn = 0;
    // Counted from the opaque batches, since the shadow batches index the same instance array and
    // its size would not tell what the camera draws. The six are four cubes, the sphere and the
    // cube that casts nothing; the one at z = -90 is culled here as well.
    for (const MeshBatch& b : f.opaque) drawn += b.instanceCount;
    EXPECT_EQ(drawn, 6u);
}

TEST_F(ShadowFrameTest, TheQualityOrTheBackendChoosesBlobShadowsInstead) {
    Caster(m_cube, {0, 0.5f, 0});
    struct Case {
        const char* name;
        ShadowMode asked;
        bool backendHasMaps;
        ShadowMode drawn;
    };
    const Case cases[] = {
        {"shadow maps asked and drawn", ShadowMode::Map, true, ShadowMode::Map},
        {"blob shadows asked", ShadowMode::Blob, true, ShadowMode::Blob},
        {"a driver without shadow maps", ShadowMode::Map, false, ShadowMode::Blob},
    };
    for (const Case& c : cases) {
        // Starts from default values in each round, so the shadow mode is the one setting that
        // differs between cases.
        RenderQuality quality;
        quality.shadows = c.asked;
        m_render->SetQuality(quality);
        // Changed after the system was created, and expected to count in the next frame: the
        // system has to ask the backend for its features while running rather than remember them
        // from the start.
        m_backend->features.shadowMaps = c.backendHasMaps;
        const RenderFrame& f = Frame();
        EXPECT_EQ(f.shadows, c.drawn) << c.name;
        EXPECT_EQ(f.blobs.size(), c.drawn == ShadowMode::Blob ? 1u : 0u) << c.name;
        EXPECT_EQ(CasterCount(f), c.drawn == ShadowMode::Map ? 1 : 0) << c.name;
    }
}

TEST_F(ShadowFrameTest, TheQualityLevelComesFromTheContentsLevels) {
    // The name has to match the "data" field of the JSON below. Type and content are in place
    // before the first frame, because that is when the system looks up its initial level.
    Content().RegisterDataType<RenderQualityLevels>("RenderQualityLevels");
    AddContent("settings/quality", R"({"data": "RenderQualityLevels", "values": {"levels": [
        {"name": "Balanced", "shadows": "Map", "maxWorldRows": 800},
        {"name": "Low", "shadows": "Blob", "renderScale": 0.5}]}})");
    Caster(m_cube, {0, 0.5f, 0});
    EXPECT_EQ(Frame().quality.name, "Balanced");   // level 0 until the game sets one
    // 800 rows out of 960 is a factor of 5/6, and the width shrinks with it: 540 × 5/6 = 450.
    EXPECT_EQ(WorldPixelSize(Frame().quality, {540, 960}), (PixelSize {450, 800}));
    m_render->SetQualityLevel(1);
    EXPECT_EQ(Frame().shadows, ShadowMode::Blob);
    // This level scales both sides by its renderScale: 540 × 0.5 = 270 and 960 × 0.5 = 480.
    EXPECT_EQ(WorldPixelSize(Frame().quality, {540, 960}), (PixelSize {270, 480}));
    m_render->SetQualityLevel(7);   // past the last level: the last
    EXPECT_EQ(Frame().quality.name, "Low");
}

TEST_F(RenderFrameTest, OverlaysAreDrawnOnceInTheOrderHandedIn) {
    // The system stores the addresses of these lists, not copies, so they have to outlive the
    // frame that draws them.
    DrawList2D first, second;
    m_render->DrawOverlay(first);
    m_render->DrawOverlay(second);
    ASSERT_EQ(Frame().overlays.size(), 2u);
    EXPECT_EQ(m_backend->last.overlays[0], &first);
    EXPECT_EQ(m_backend->last.overlays[1], &second);
    // Reads the count from a second frame: the system forgets its overlays after a Render, and a
    // caller hands them in again for each frame.
    Frames(1);
    EXPECT_EQ(m_backend->overlaysSeen, 0u);   // not handed in again: not drawn again
}

TEST_F(RenderFrameTest, CaptureHappensOnTheRequestedFrame) {
    // Two frames ahead, so the first frame below shows that a request does not fire early and the
    // second that it fires on its number.
    m_render->RequestCapture(GetTime().FrameCount() + 2);
    Frames(1);
    EXPECT_EQ(m_render->LastCapture(), nullptr);
    Frames(1);
    ASSERT_NE(m_render->LastCapture(), nullptr);
    EXPECT_EQ(m_render->LastCapture()->rgba[3], 255);
}

TEST_F(RenderFrameTest, LinesTrailsParticlesAndTextBecomeSpriteBatches) {
    GameObject& lineObject = Create("Line");
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    line.m_positions = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Closing the loop repeats the first point at the end, so three positions make a ribbon of
    // four points and three segments.
    line.m_loop = true;
    line.m_startWidth = 0.2f;
    line.m_endWidth = 0.4f;

    GameObject& sparks = Create("Sparks");
    // Added to an active object, the burst would play at once with its default count and lifetime.
    // The long lifetime set below keeps the particles alive for the frame that is checked.
    sparks.SetActive(false);   // so the burst plays on enable with these values
    ParticleBurst& burst = sparks.AddComponent<ParticleBurst>();
    burst.m_count = 5;
    burst.m_lifetime = 10.f;
    sparks.SetActive(true);

    GameObject& label = Create("Label");
    TextRenderer& text = label.AddComponent<TextRenderer>();
    // The space produces no quad, so four characters give three glyphs.
    text.m_text = "12 3";

    const RenderFrame& f = Frame();
    // Ribbon: 4 points (the loop closes) × 2 vertices; particles and glyphs: 4 vertices each.
    EXPECT_EQ(f.spriteVertices.size(), 4u * 2 + 5u * 4 + 3u * 4);
    ASSERT_EQ(f.sprites.size(), 3u);
    EXPECT_EQ(f.sprites[0].texture, nullptr);
    // A ribbon segment, a particle and a glyph are each two triangles, hence six indices apiece.
    EXPECT_EQ(f.sprites[0].indexCount, 3u * 6);
    EXPECT_EQ(f.sprites[1].indexCount, 5u * 6);
    EXPECT_EQ(f.sprites[2].indexCount, 3u * 6);
    // Particles and glyphs use different images, so they cannot share a batch.
    EXPECT_NE(f.sprites[1].texture, f.sprites[2].texture);
    // The ribbon's end is twice as wide as its start.
    const float startWidth = Distance(f.spriteVertices[0].position, f.spriteVertices[1].position);
    const float endWidth = Distance(f.spriteVertices[6].position, f.spriteVertices[7].position);
    EXPECT_NEAR(startWidth, 0.2f, 1e-4f);
    EXPECT_NEAR(endWidth, 0.4f, 1e-4f);
}

// Builds its own engine, because the fixture's backend asks for sprites and can capture.
TEST(NullRenderer, BuildsNoSpritesAndCannotCapture) {
    LogCapture log;
    Engine engine;
    RenderSystem& render = engine.AddSystem(RenderSystem::CreateNull());
    GameObject& eye = engine.GetWorld().CreateGameObject("Camera");
    eye.AddComponent<Camera>();
    GameObject& label = engine.GetWorld().CreateGameObject("Label");
    // In front of the default camera, so the missing sprites are not a result of culling.
    label.GetTransform().SetPosition({0, 0, 5});
    label.AddComponent<TextRenderer>().m_text = "hidden";
    // The first frame of a new engine has number 1, so the request falls on the one frame run
    // here. RequestCapture returns nothing; a backend that cannot capture shows up as an error in
    // the log and a null LastCapture.
    render.RequestCapture(1);
    engine.Frame();
    // Read from the system itself, as there is no recording backend here to keep a copy.
    EXPECT_TRUE(render.LastFrame().sprites.empty());
    EXPECT_EQ(render.LastCapture(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "render: this renderer cannot capture frames"));
}

}  // namespace
}  // namespace engine
