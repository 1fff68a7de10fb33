// Pixels drawn by the OpenGL renderer, read back through offscreen captures.

#include "engine/render/GlRenderTestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextRenderer.h"

#include <stb_image.h>

#include <filesystem>

namespace engine {
namespace {

class GlRender : public GlRenderTestWorld {
protected:
    void SetUp() override {
        GlRenderTestWorld::SetUp();
        if (IsSkipped()) return;
        m_cube = std::make_shared<const Mesh>(Primitives::Cube());
        m_plane = std::make_shared<const Mesh>(Primitives::Plane());
    }

    Camera& AddCamera(Vector3 position, Vector3 target, Color background = Color::Black()) {
        GameObject& object = Create("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(target);
        Camera& camera = object.AddComponent<Camera>();
        camera.m_backgroundColor = background;
        return camera;
    }

    // Light shining from behind the camera straight along +Z, so faces towards the camera are fully lit.
    Light& AddLight(Quaternion rotation = {}) {
        GameObject& object = Create("Light");
        object.GetTransform().SetRotation(rotation);
        return object.AddComponent<Light>();
    }

    MeshRenderer& AddRenderer(std::shared_ptr<const Mesh> mesh, Material material, Vector3 position,
                              Vector3 scale = Vectors::One) {
        GameObject& object = Create("Shape");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetMaterial(std::make_shared<const Material>(std::move(material)));
        return renderer;
    }

    static Material Colored(Color color, BlendMode blend = BlendMode::Opaque) {
        Material m;
        m.color = color;
        m.blend = blend;
        return m;
    }

    RenderSettings& AddSettings(Color ambient) {
        RenderSettings& settings = Create("Settings").AddComponent<RenderSettings>();
        settings.m_ambientColor = ambient;
        return settings;
    }

    std::shared_ptr<const Mesh> m_cube;
    std::shared_ptr<const Mesh> m_plane;
};

TEST_F(GlRender, RedCubeInFrontOfTheCameraFillsTheCentre) {
    AddCamera({0, 0, -3}, Vectors::Zero, Color::Blue());
    AddLight();
    AddSettings(Color::Black());
    AddRenderer(m_cube, Colored(Color::Red()), Vectors::Zero);

    const Image2D& image = CaptureFrame();
    ASSERT_EQ(image.width, kScreen.width);
    ASSERT_EQ(image.height, kScreen.height);
    EXPECT_TRUE(ColorNear(PixelAt(image, 90, 160), Color::Red(), 0.02f));
    EXPECT_TRUE(ColorNear(PixelAt(image, 2, 2), Color::Blue(), 0.02f));   // the corner shows the clear colour
    EXPECT_FLOAT_EQ(PixelAt(image, 90, 160).a, 1.f);
}

TEST_F(GlRender, LightAndAmbientShadeFaces) {
    // Looking down the cube's edge: the face turned to the light is lit, the one turned away has ambient only.
    AddCamera({-2.5f, 0, -2.5f}, Vectors::Zero);
    AddLight(Euler(0, 90, 0));   // shines along +X, lighting the -X face
    AddSettings(Color(0.2f, 0.2f, 0.2f));
    AddRenderer(m_cube, Colored(Color::White()), Vectors::Zero);

    const Image2D& image = CaptureFrame();
    const Color lit = PixelAt(image, 70, 160);     // the -X face, on the left of the screen
    const Color unlit = PixelAt(image, 110, 160);  // the -Z face, on the right
    EXPECT_TRUE(ColorNear(lit, Color(1.f, 1.f, 1.f), 0.03f));
    EXPECT_TRUE(ColorNear(unlit, Color(0.2f, 0.2f, 0.2f), 0.03f));
}

TEST_F(GlRender, FogReachesItsColourTowardsTheHorizon) {
    const Color fog(0.8f, 0.6f, 0.4f);
    AddCamera({0, 2, 0}, {0, 2, 10}, Color::Black());
    AddLight(Euler(90, 0, 0));
    RenderSettings& settings = AddSettings(Color(0.5f, 0.5f, 0.5f));
    settings.m_fog = true;
    settings.m_fogColor = fog;
    settings.m_fogStart = 2.f;
    settings.m_fogEnd = 30.f;
    AddRenderer(m_plane, Colored(Color::Green()), {0, 0, 100}, {40, 1, 40});   // 400 m of ground

    const Image2D& image = CaptureFrame();
    // Just below the horizon the ground is far beyond the fog's end; at the bottom it is near and green.
    EXPECT_TRUE(ColorNear(PixelAt(image, 90, 162), fog, 0.02f));
    const Color near = PixelAt(image, 90, 315);
    EXPECT_GT(near.g, near.r + 0.2f);
    // Above the horizon there is nothing: the camera's clear colour.
    EXPECT_TRUE(ColorNear(PixelAt(image, 90, 100), Color::Black(), 0.01f));
}

TEST_F(GlRender, BlobShadowDarkensTheGroundAroundACaster) {
    RenderQuality low;
    low.shadows = ShadowMode::Blob;
    m_render->SetQuality(low);
    // High above with a narrow view, so the cubes' tops hardly hide more ground than their footprints.
    Camera& camera = AddCamera({0, 60, -0.01f}, Vectors::Zero);
    camera.m_fieldOfView = 6.f;
    AddLight(Euler(90, 0, 0));   // straight down
    AddSettings(Color::Black());
    AddRenderer(m_plane, Colored(Color::White()), Vectors::Zero);
    MeshRenderer& standing = AddRenderer(m_cube, Colored(Color::Red()), {0.8f, 0.3f, 0.f}, Vector3(0.6f));
    standing.m_castShadows = true;
    MeshRenderer& high = AddRenderer(m_cube, Colored(Color::Red()), {-0.8f, 10.f, 0.f}, Vector3(0.6f));
    high.m_castShadows = true;

    const Image2D& image = CaptureFrame();
    const auto groundAt = [&](float x) {
        const Vector3 p = camera.WorldToScreenPoint({x, 0.f, 0.f});
        return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color open = groundAt(0.f);
    EXPECT_TRUE(ColorNear(open, Color::White(), 0.02f));
    // Just past the standing cube's side the blob is dark; one far above the ground casts none.
    const Color besideStanding = groundAt(0.8f + 0.34f);
    EXPECT_TRUE(ColorNear(besideStanding, Color(0.7f, 0.7f, 0.7f), 0.1f));
    EXPECT_TRUE(ColorNear(groundAt(-0.8f - 0.6f), Color::White(), 0.02f));   // the high cube hides more ground
}

TEST_F(GlRender, AlphaMaterialBlendsOverWhatIsBehind) {
    AddCamera({0, 0, -3}, Vectors::Zero, Color::Black());
    AddSettings(Color::White());   // ambient only: colours as they are
    Material glass = Colored(Color(1.f, 1.f, 1.f, 0.5f), BlendMode::Alpha);
    glass.lit = false;
    AddRenderer(std::make_shared<const Mesh>(Primitives::Quad()), glass, Vectors::Zero, Vector3(4.f));

    const Image2D& image = CaptureFrame();
    EXPECT_TRUE(ColorNear(PixelAt(image, 90, 160), Color(0.5f, 0.5f, 0.5f), 0.02f));
    EXPECT_FLOAT_EQ(PixelAt(image, 90, 160).a, 1.f);   // captures stay opaque under blending
}

TEST_F(GlRender, RenderersSharingMaterialAndMeshAreOneDrawCall) {
    AddCamera({0, 10, -30}, Vectors::Zero);
    AddLight();
    const auto red = std::make_shared<const Material>(Colored(Color::Red()));
    const auto blue = std::make_shared<const Material>(Colored(Color::Blue()));
    for (int i = 0; i < 100; ++i) {
        MeshRenderer& r = AddRenderer(m_cube, {}, {static_cast<float>(i % 10) - 5.f, 0, static_cast<float>(i / 10)});
        r.SetMaterial(i % 2 ? red : blue);
    }
    CaptureFrame();
    EXPECT_EQ(m_render->Stats().drawCalls, 2);
    EXPECT_EQ(m_render->Stats().meshInstances, 100);
}

TEST_F(GlRender, WorldTextDrawsGlyphsInItsColour) {
    AddCamera({0, 0, -4}, Vectors::Zero, Color::Black());
    GameObject& label = Create("Label");
    TextRenderer& text = label.AddComponent<TextRenderer>();
    text.m_text = "HH";
    text.m_size = 2.f;
    text.m_color = Color::Green();

    const Image2D& image = CaptureFrame();
    int green = 0, other = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color c = PixelAt(image, x, y);
            if (ColorNear(c, Color::Green(), 0.05f)) ++green;
            else if (!ColorNear(c, Color::Black(), 0.05f) && c.r > 0.05f) ++other;
        }
    }
    // Two capital H's two metres tall at four metres: a good number of solid glyph pixels, nothing red-tinted.
    EXPECT_GT(green, 300);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(m_render->Stats().drawCalls, 1);
}

// ---------------------------------------------------------------------------------------------- shadows

// A 0.6 m cube standing on a white floor under a sun 45 degrees up, shining along +Z, seen from straight above
// through a narrow lens (about 2 cm a pixel): its shadow reaches 0.6 m beyond its +Z face.
class GlShadows : public GlRender {
protected:
    void BuildStage() {
        m_camera = &AddCamera({0, 60, -0.01f}, Vectors::Zero);
        m_camera->m_fieldOfView = 6.f;
        AddLight(Euler(45, 0, 0));
        AddSettings(Color(0.2f, 0.2f, 0.2f));
        AddRenderer(m_plane, Colored(Color::White()), Vectors::Zero);
        AddRenderer(m_cube, Colored(Color::Red()), {0, 0.3f, 0}, Vector3(0.6f)).m_castShadows = true;
    }

    Color FloorAt(const Image2D& image, float z) const {
        const Vector3 p = m_camera->WorldToScreenPoint({0.f, 0.f, z});
        return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Camera* m_camera = nullptr;
};

TEST_F(GlShadows, TheShadowMapDarkensTheFloorFromTheCastersFootToItsTip) {
    BuildStage();
    const Image2D& image = CaptureFrame();
    const Color lit(0.2f + 0.707f, 0.2f + 0.707f, 0.2f + 0.707f);
    const Color shade(0.2f, 0.2f, 0.2f);
    struct Case {
        const char* where;
        float z;
        Color expected;
        float tolerance;
    };
    const Case cases[] = {
        {"open floor before the cube", -0.6f, lit, 0.03f},
        {"the foot of the cube: no lit gap", 0.34f, shade, 0.06f},
        {"the middle of the shadow", 0.6f, shade, 0.03f},
        {"past the shadow's tip", 1.1f, lit, 0.03f},
    };
    for (const Case& c : cases) EXPECT_TRUE(ColorNear(FloorAt(image, c.z), c.expected, c.tolerance)) << c.where;
    // The tip is soft: a few pixels of blend, not a hard step.
    const Color tip = FloorAt(image, 0.9f);
    EXPECT_GT(tip.r, shade.r - 0.01f);
    EXPECT_GT(m_render->Stats().shadowCasters, 0);
}

// A driver without shadow maps, as the backend meets one: the simpler path, never a black screen.
class GlWithoutShadowMaps : public GlShadows {
protected:
    RenderFeatures AllowedFeatures() const override { return {.shadowMaps = false, .scaledWorld = false}; }
};

TEST_F(GlWithoutShadowMaps, BlobShadowsStandInAndTheWorldIsDrawnAtFullSize) {
    BuildStage();
    RenderQuality quality;
    quality.renderScale = 0.5f;   // asked for, but this driver draws at the screen's size
    m_render->SetQuality(quality);
    const Image2D& image = CaptureFrame();
    EXPECT_EQ(m_render->LastFrame().shadows, ShadowMode::Blob);
    EXPECT_EQ(m_render->Stats().shadowCasters, 0);
    EXPECT_TRUE(ColorNear(FloorAt(image, -1.2f), Color(0.907f, 0.907f, 0.907f), 0.03f));   // lit, not black
    EXPECT_LT(FloorAt(image, -0.34f).r, 0.8f);   // the blob around the cube's foot
}

// ---------------------------------------------------------------------------------------------- look

TEST_F(GlRender, SkyGradientFillsWhatNoMeshCoversFromHorizonToZenith) {
    AddCamera({0, 1, 0}, {0, 1, 10}, Color::Black());
    AddLight(Euler(90, 0, 0));
    RenderSettings& settings = AddSettings(Color(0.5f, 0.5f, 0.5f));
    settings.m_skyGradient = true;
    settings.m_skyColor = Color(0.1f, 0.3f, 0.9f);
    settings.m_horizonColor = Color(0.9f, 0.9f, 0.8f);
    Material board = Colored(Color::Green());
    board.lit = false;
    AddRenderer(m_cube, board, {2.5f, 1, 10}, {2, 2, 1});

    const Image2D& image = CaptureFrame();
    EXPECT_TRUE(ColorNear(PixelAt(image, 30, 161), settings.m_horizonColor, 0.03f));   // level with the eye
    EXPECT_TRUE(ColorNear(PixelAt(image, 30, 1), settings.m_skyColor, 0.05f));         // 30 degrees up
    EXPECT_TRUE(ColorNear(PixelAt(image, 30, 300), settings.m_horizonColor, 0.03f));   // below: no void
    EXPECT_TRUE(ColorNear(PixelAt(image, 150, 160), Color::Green(), 0.02f));           // the mesh in front of it
}

TEST_F(GlRender, WaterMovesWithTimeWhileOtherSurfacesStayStill) {
    AddCamera({0, 6, -6}, Vectors::Zero);
    AddLight(Euler(60, 20, 0));
    AddSettings(Color(0.3f, 0.3f, 0.3f));
    Material water = Colored(Color(0.2f, 0.5f, 0.8f));
    water.SetFloat("waves", 1.f);
    water.SetFloat("specular", 0.4f);
    AddRenderer(m_plane, water, {-2.5f, 0, 0}, {0.5f, 1, 1});
    AddRenderer(m_plane, Colored(Color(0.2f, 0.5f, 0.8f)), {2.5f, 0, 0}, {0.5f, 1, 1});

    const Image2D first = CaptureFrame();
    Frames(45);
    const Image2D& later = CaptureFrame();
    const auto changed = [&](int x0, int x1) {
        int count = 0;
        for (int y = 120; y < 300; ++y) {
            for (int x = x0; x < x1; ++x) count += !ColorNear(PixelAt(first, x, y), PixelAt(later, x, y), 0.01f);
        }
        return count;
    };
    EXPECT_GT(changed(10, 80), 500) << "the water's swells moved";
    EXPECT_EQ(changed(100, 170), 0) << "the plain surface did not";
}

TEST_F(GlRender, RimLightBrightensASilhouettesEdgeAndNotItsFace) {
    AddCamera({0, 0, -4}, Vectors::Zero, Color::Black());
    AddLight();
    AddSettings(Color(0.2f, 0.2f, 0.2f));
    const auto sphere = std::make_shared<const Mesh>(Primitives::Sphere());
    Material plain = Colored(Color(0.5f, 0.3f, 0.1f));
    Material rimmed = plain;
    rimmed.SetFloat("rim", 1.f);
    MeshRenderer& left = AddRenderer(sphere, plain, {-0.6f, 0, 0}, Vector3(1.f));
    AddRenderer(sphere, rimmed, {0.6f, 0, 0}, Vector3(1.f));

    const Image2D& image = CaptureFrame();
    const Camera& camera = *m_render->MainCamera();
    const auto at = [&](Vector3 world) {
        const Vector3 p = camera.WorldToScreenPoint(world);
        return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Vector3 centre = left.GetTransform().Position();
    const Vector3 offset {1.2f, 0, 0};
    // Facing the eye the two look alike; near the top edge the rimmed one is much brighter.
    EXPECT_TRUE(ColorNear(at(centre + offset + Vector3(0, 0, -0.5f)), at(centre + Vector3(0, 0, -0.5f)), 0.04f));
    const Vector3 edge {0, 0.47f, 0};
    EXPECT_GT(at(centre + offset + edge).b, at(centre + edge).b + 0.15f);
}

// A rectangle of the UI's draw list: screen pixels, top-left origin.
void AddRect(DrawList2D& list, float x0, float y0, float x1, float y1, uint32_t color, const Image2D* texture = nullptr,
             ClipRect clip = {}) {
    const auto first = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({x0, y0, 0, 0, color});
    list.vertices.push_back({x1, y0, 1, 0, color});
    list.vertices.push_back({x1, y1, 1, 1, color});
    list.vertices.push_back({x0, y1, 0, 1, color});
    const auto firstIndex = static_cast<uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    list.commands.push_back({texture, clip, firstIndex, 6});
}

// Hands the list to the renderer every frame, as the UI canvas does.
class OverlaySource final : public Component {
public:
    DrawList2D m_list;
    void LateUpdate() override {
        if (RenderSystem* render = RenderSystem::Find()) render->DrawOverlay(m_list);
    }
};

TEST_F(GlRender, UiDrawListIsDrawnOverTheWorld) {
    AddCamera({0, 0, -3}, Vectors::Zero, Color::Blue());
    AddSettings(Color::White());
    AddRenderer(m_cube, Colored(Color::Red()), Vectors::Zero);
    OverlaySource& ui = Create("Canvas").AddComponent<OverlaySource>();
    AddRect(ui.m_list, 70, 140, 110, 180, PackColor(Color::Green()));
    // Clipped to the left half of its rectangle.
    AddRect(ui.m_list, 0, 0, 60, 40, PackColor(Color::White()), nullptr, ClipRect {0, 0, 30, 40});

    const Image2D& image = CaptureFrame();
    EXPECT_TRUE(ColorNear(PixelAt(image, 90, 160), Color::Green(), 0.01f));   // over the cube
    EXPECT_TRUE(ColorNear(PixelAt(image, 90, 190), Color::Red(), 0.01f));     // the cube below the panel
    EXPECT_TRUE(ColorNear(PixelAt(image, 10, 20), Color::White(), 0.01f));
    EXPECT_TRUE(ColorNear(PixelAt(image, 50, 20), Color::Blue(), 0.01f));     // clipped away
    EXPECT_EQ(m_render->Stats().overlayCommands, 2);
    EXPECT_EQ(m_render->Stats().drawCalls, 3);
}

TEST_F(GlRender, UiImagesUploadAgainWhenTheirVersionChanges) {
    Image2D image;
    image.width = image.height = 2;
    image.linearFilter = false;
    const auto fill = [&](uint8_t r, uint8_t g, uint8_t b) {
        image.rgba.clear();
        for (int i = 0; i < 4; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    };
    fill(0, 0, 255);
    OverlaySource& ui = Create("Canvas").AddComponent<OverlaySource>();
    AddRect(ui.m_list, 0, 0, 180, 320, 0xffffffffu, &image);   // no camera: the overlay alone

    EXPECT_TRUE(ColorNear(PixelAt(CaptureFrame(), 90, 160), Color::Blue(), 0.01f));
    fill(255, 255, 0);
    EXPECT_TRUE(ColorNear(PixelAt(CaptureFrame(), 90, 160), Color::Blue(), 0.01f));   // same version: kept
    ++image.version;
    EXPECT_TRUE(ColorNear(PixelAt(CaptureFrame(), 90, 160), Color(1.f, 1.f, 0.f), 0.01f));
}

TEST_F(GlRender, ScreenshotPngHoldsTheCapturedPixels) {
    AddCamera({0, 0, -3}, Vectors::Zero, Color(0.2f, 0.4f, 0.6f));
    AddLight();
    AddRenderer(m_cube, Colored(Color::Yellow()), Vectors::Zero);
    const Image2D& image = CaptureFrame();
    const std::string path = ::testing::TempDir() + "gl_render_screenshot.png";
    ASSERT_TRUE(SavePng(image, path));

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, image.width);
    EXPECT_EQ(height, image.height);
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels));
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST_F(GlRender, DemoSceneShowsSkyFogAndGround) {
    RegisterRenderContent(Content());
    BuildRenderDemoScene(GetWorld(), Content());
    Frames(30);
    const Image2D& image = CaptureFrame();
    const std::string path = ::testing::TempDir() + "render_demo.png";
    ASSERT_TRUE(SavePng(image, path));

    const Color fog(0.72f, 0.80f, 0.88f);
    EXPECT_TRUE(ColorNear(PixelAt(image, 5, 5), fog, 0.02f));   // sky
    const Color ground = PixelAt(image, 10, image.height - 5);
    EXPECT_GT(ground.g, ground.b + 0.1f);   // green near the camera
    EXPECT_GT(m_render->Stats().meshInstances, 30);
    EXPECT_GT(m_render->Stats().shadowCasters, 0);
    EXPECT_LT(m_render->Stats().drawCalls, 28);   // a batch per material and mesh, and per caster mesh
}

// ---------------------------------------------------------------------------------------------- render scale

TEST_F(GlRender, AScaledWorldIsScaledUpUnderTheInterfaceAtFullResolution) {
    AddCamera({0, 0, -3}, Vectors::Zero, Color::Blue());
    AddSettings(Color::White());
    AddRenderer(m_cube, Colored(Color::Red()), Vectors::Zero);
    OverlaySource& ui = Create("Canvas").AddComponent<OverlaySource>();
    AddRect(ui.m_list, 10, 10, 11, 60, PackColor(Color::Green()));   // one pixel wide

    // Half the screen's size repeats each world pixel, so the cube's edge stays a clean step; any other scale is
    // filtered, and the edge blends over about two screen pixels.
    struct Case {
        float renderScale;
        int minBlended, maxBlended;
    };
    for (const Case c : {Case {0.5f, 0, 0}, Case {0.6f, 1, 6}}) {
        SCOPED_TRACE(c.renderScale);
        RenderQuality quality;
        quality.renderScale = c.renderScale;
        m_render->SetQuality(quality);
        const Image2D& image = CaptureFrame();
        ASSERT_EQ(image.width, kScreen.width);
        EXPECT_TRUE(ColorNear(PixelAt(image, 90, 160), Color::Red(), 0.02f));
        EXPECT_TRUE(ColorNear(PixelAt(image, 10, 30), Color::Green(), 0.01f));   // the interface stays sharp
        EXPECT_TRUE(ColorNear(PixelAt(image, 11, 30), Color::Blue(), 0.01f));
        int blended = 0, red = 0;
        for (int x = 0; x < kScreen.width; ++x) {
            const Color p = PixelAt(image, x, 160);
            blended += p.r > 0.1f && p.b > 0.1f;
            red += p.r > 0.5f;
        }
        EXPECT_GE(blended, c.minBlended);
        EXPECT_LE(blended, c.maxBlended);
        EXPECT_GT(red, 10);   // the world is there, scaled up
    }
}

}  // namespace
}  // namespace engine
