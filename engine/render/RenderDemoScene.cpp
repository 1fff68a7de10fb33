/*
 * Builds a sample scene that puts the renderer's features side by side: lit primitives, glass,
 * combined meshes, fog, text, a line, a trail and particles. The builder creates one root, hangs
 * the objects beneath it and returns it, while small helpers create the materials, shapes and mesh
 * parts. Two private components keep the scene moving on game time: one circles the glowing wisp
 * that draws the trail, the other sets off the sparks again and again.
 */
#include "engine/render/RenderDemoScene.h"

#include "engine/content/ContentLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <string>

namespace engine {
namespace {

// Moves its object round a circle on game time (the trail shows the path).
class DemoOrbit final : public Component {
public:
    Vector3 m_center;
    float m_radius = 1.5f;
    float m_speed = 1.6f;   // radians per second

    void Update() override {
        // The angle comes from the total game time, not from adding up frame steps, so the path
        // doesn't depend on the frame rate. At 1.6 radians per second a lap takes about 3.9
        // seconds; the doubled angle in the height makes it bob twice per lap.
        const float angle = static_cast<float>(Time::Current().GameTime()) * m_speed;
        GetTransform().SetPosition(m_center + Vector3(std::cos(angle) * m_radius, 0.3f * std::sin(angle * 2.f),
                                                      std::sin(angle) * m_radius));
    }
};

// Fires the burst on its object again every m_interval seconds.
class DemoRepeatBurst final : public Component {
public:
    // Slightly longer than ParticleBurst's default lifetime of 0.8 s, which the scene keeps, so
    // one burst has died out before the next.
    float m_interval = 0.9f;

    void Update() override {
        m_elapsed += Time::Current().DeltaTime();
        if (m_elapsed < m_interval) return;
        // Starts again from zero and drops the overshoot, so a long frame gives one burst and not
        // several to catch up.
        m_elapsed = 0.f;
        // Looked up at each firing, so no pointer is kept, and an object without a burst does
        // nothing.
        if (auto* burst = GetComponent<ParticleBurst>()) burst->Play();
    }

private:
    float m_elapsed = 0.f;
};

std::shared_ptr<const Material> AddMaterial(ContentLibrary& library, const std::string& name, Color color,
                                            float specular = 0.f, BlendMode blend = BlendMode::Opaque,
                                            Color emission = Color::Black()) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->emission = emission;
    material->blend = blend;
    // A material without specular gets neither float, leaving the lookup's fallback to apply to
    // both.
    if (specular > 0.f) {
        material->SetFloat("specular", specular);
        material->SetFloat("shininess", 48.f);
    }
    // The library and the caller share this one material. It is complete by now, and the writable
    // pointer ends with this function.
    library.Add<Material>("demo/" + name, material);
    return material;
}

// The position is relative to the parent, which lets the wisp's glow sit at zero and still travel
// with it.
MeshRenderer& AddShape(World& world, Transform& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                       std::shared_ptr<const Material> material, Vector3 position, Vector3 scale = Vectors::One,
                       bool castShadow = true) {
    GameObject& object = world.CreateGameObject(name, &parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(std::move(material));
    renderer.m_castShadows = castShadow;
    // A shape either casts shadows or receives them, never both: the ground, house and trees
    // receive, the primitives on the ground cast.
    renderer.m_receiveShadows = !castShadow;
    return renderer;
}

MeshPart Part(const char* name, std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation, Vector3 scale,
              Color color) {
    return {AssetRef<Mesh>(name, std::move(mesh)), position, rotation, scale, color};
}

std::shared_ptr<const Mesh> Combine(const std::vector<MeshPart>& parts) {
    return std::make_shared<const Mesh>(Mesh::Combine(parts));
}

}  // namespace

GameObject& BuildRenderDemoScene(World& world, ContentLibrary& library) {
    // The cube stands for the whole set of primitives: a library already filled by
    // RegisterRenderContent is left as it is, an empty one gets them here.
    if (!library.Find<Mesh>("cube")) AddPrimitiveMeshes(library);
    const auto mesh = [&](const char* name) { return library.Find<Mesh>(name); };
    // Used for both the camera's background and the fog, so distant objects fade into the same
    // colour as the sky behind them.
    const Color fog(0.72f, 0.80f, 0.88f);

    GameObject& root = world.CreateGameObject("RenderDemo");
    Transform& r = root.GetTransform();

    GameObject& cameraObject = world.CreateGameObject("Camera", &r);
    cameraObject.GetTransform().SetPosition({0.f, 5.f, -10.f});
    cameraObject.GetTransform().LookAt({0.f, 1.2f, 4.f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.m_fieldOfView = 60.f;
    // Well beyond the fog's end at 60 m, so the far plane doesn't cut off the row of trees, whose
    // last one stands at z = 73.5, some 84 m from the camera.
    camera.m_farClipPlane = 200.f;
    camera.m_backgroundColor = fog;

    GameObject& sun = world.CreateGameObject("Sun", &r);
    sun.GetTransform().SetRotation(Euler(50.f, -35.f, 0.f));
    auto& light = sun.AddComponent<Light>();
    light.m_color = Color(1.f, 0.96f, 0.88f);
    light.m_intensity = 1.05f;

    auto& settings = root.AddComponent<RenderSettings>();
    settings.m_ambientColor = Color(0.36f, 0.40f, 0.48f);
    settings.m_fog = true;
    settings.m_fogColor = fog;
    settings.m_fogStart = 12.f;
    settings.m_fogEnd = 60.f;

    // The plane is 10 m wide before scaling, so this covers 300 × 300 m.
    AddShape(world, r, "Ground", mesh("plane"), AddMaterial(library, "ground", {0.44f, 0.60f, 0.34f}), Vectors::Zero,
             {30.f, 1.f, 30.f}, false);

    // The primitives in an arc in front of the camera.
    AddShape(world, r, "Cube", mesh("cube"), AddMaterial(library, "red", {0.85f, 0.22f, 0.2f}, 0.3f),
             {-2.6f, 0.5f, 1.5f});
    AddShape(world, r, "Sphere", mesh("sphere"), AddMaterial(library, "blue", {0.2f, 0.42f, 0.9f}, 0.8f),
             {-1.1f, 0.5f, 2.8f});
    // The mesh is 2 m tall, so a scale of 0.75 makes it 1.5 m and a centre at 0.75 rests it on the
    // ground. A new height needs a new y as well.
    AddShape(world, r, "Cylinder", mesh("cylinder"), AddMaterial(library, "yellow", {0.95f, 0.78f, 0.2f}, 0.2f),
             {0.4f, 0.75f, 3.2f}, {1.f, 0.75f, 1.f});
    AddShape(world, r, "Capsule", mesh("capsule"), AddMaterial(library, "purple", {0.62f, 0.32f, 0.78f}, 0.5f),
             {1.9f, 1.f, 2.6f});
    AddShape(world, r, "Cone", mesh("cone"), AddMaterial(library, "orange", {0.96f, 0.5f, 0.16f}, 0.2f),
             {3.1f, 0.5f, 1.2f});
    auto glass = AddMaterial(library, "glass", {0.55f, 0.95f, 0.95f, 0.45f}, 0.9f, BlendMode::Alpha);
    AddShape(world, r, "Glass", mesh("sphere"), glass, {-0.3f, 0.6f, 0.4f}, Vector3(1.2f));
    // The quad shows its front towards -Z, where the camera stands, so it needs no rotation.
    AddShape(world, r, "Quad", mesh("quad"), AddMaterial(library, "sign", {0.95f, 0.95f, 0.9f}), {0.f, 1.6f, 8.f},
             {2.2f, 1.2f, 1.f}, false);

    // A static mesh combined from primitives, with per-part colours.
    const auto white = AddMaterial(library, "vertex-colour", Color::White(), 0.1f);
    // The walls end at y = 2, exactly where the roof begins (2.6 - 0.6). The door's centre lies
    // just in front of the wall at z = -1.25, so its face stands 3.5 cm proud and doesn't flicker
    // against the wall.
    const auto house = Combine({
        Part("cube", mesh("cube"), {0.f, 1.f, 0.f}, {}, {3.f, 2.f, 2.5f}, {0.93f, 0.88f, 0.78f}),
        Part("cone", mesh("cone"), {0.f, 2.6f, 0.f}, Euler(0.f, 45.f, 0.f), {4.4f, 1.2f, 4.4f}, {0.65f, 0.22f, 0.18f}),
        Part("cube", mesh("cube"), {0.6f, 0.55f, -1.26f}, {}, {0.6f, 1.1f, 0.05f}, {0.35f, 0.22f, 0.12f}),
    });
    AddShape(world, r, "House", house, white, {-4.5f, 0.f, 9.f}, Vectors::One, false);
    // The trunk reaches 1.2 m and the crown starts at 1.0, so the overlap hides the joint. Both
    // primitives have low-detail versions, so the tree gets one too; the house, with its cubes,
    // doesn't.
    const auto tree = Combine({
        Part("cylinder", mesh("cylinder"), {0.f, 0.6f, 0.f}, {}, {0.3f, 0.6f, 0.3f}, {0.45f, 0.3f, 0.18f}),
        Part("cone", mesh("cone"), {0.f, 2.2f, 0.f}, {}, {1.6f, 2.4f, 1.6f}, {0.2f, 0.48f, 0.24f}),
    });
    // Two trees per step, on opposite sides, with the sides swapping each time: step 0 gives x = 6
    // and -8, step 1 gives x = -7 and 9. None comes closer than 6 m to the centre line, which
    // keeps the view open. The 28 trees share one mesh and one material.
    for (int i = 0; i < 14; ++i) {
        const float z = 6.f + static_cast<float>(i) * 5.f;
        const float side = i % 2 == 0 ? 1.f : -1.f;
        AddShape(world, r, "Tree", tree, white, {side * (6.f + static_cast<float>(i % 3)), 0.f, z}, Vectors::One,
                 false);
        AddShape(world, r, "Tree", tree, white, {-side * (8.f + static_cast<float>(i % 4)), 0.f, z + 2.5f},
                 Vectors::One, false);
    }

    GameObject& title = world.CreateGameObject("Title", &r);
    title.GetTransform().SetPosition({0.f, 3.3f, 3.f});
    auto& titleText = title.AddComponent<TextRenderer>();
    titleText.m_text = "Tallowmere";
    titleText.m_size = 0.9f;
    titleText.m_color = Color(1.f, 0.98f, 0.92f);
    GameObject& damage = world.CreateGameObject("Damage", &r);
    // Straight above the capsule, whose top is at y = 2.
    damage.GetTransform().SetPosition({1.9f, 2.55f, 2.6f});
    auto& damageText = damage.AddComponent<TextRenderer>();
    damageText.m_text = "-42";
    damageText.m_size = 0.5f;
    damageText.m_color = Color(1.f, 0.25f, 0.2f);

    GameObject& ring = world.CreateGameObject("Ring", &r);
    auto& line = ring.AddComponent<LineRenderer>();
    // A circle round the cube, 3 cm up so that it doesn't fight with the ground for depth. The
    // points stop one step short of a full turn because m_loop draws the closing segment; a
    // repeated first point would add one of no length.
    for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) / 32.f * 2.f * kPi;
        line.m_positions.push_back({-2.6f + std::cos(a) * 1.1f, 0.03f, 1.5f + std::sin(a) * 1.1f});
    }
    line.m_loop = true;
    line.m_startWidth = line.m_endWidth = 0.06f;
    line.m_startColor = line.m_endColor = Color(1.f, 1.f, 1.f, 0.9f);

    GameObject& wisp = world.CreateGameObject("Wisp", &r);
    auto& orbit = wisp.AddComponent<DemoOrbit>();
    orbit.m_center = {-0.3f, 1.7f, 0.6f};
    orbit.m_radius = 1.4f;
    AddShape(world, wisp.GetTransform(), "Glow", mesh("sphere"),
             AddMaterial(library, "glow", {1.f, 0.9f, 0.5f}, 0.f, BlendMode::Opaque, {0.8f, 0.6f, 0.2f}), Vectors::Zero,
             Vector3(0.25f), false);
    auto& trail = wisp.AddComponent<TrailRenderer>();
    // In 0.9 s the wisp turns 1.44 radians, so the trail covers a little under a quarter of the
    // circle and doesn't run into its own start.
    trail.m_time = 0.9f;
    trail.m_startWidth = 0.3f;
    trail.m_startColor = Color(1.f, 0.85f, 0.4f, 0.9f);
    trail.m_endColor = Color(1.f, 0.5f, 0.2f, 0.f);

    GameObject& sparks = world.CreateGameObject("Sparks", &r);
    // 5 cm above the tip of the cone, which ends at y = 1.
    sparks.GetTransform().SetPosition({3.1f, 1.05f, 1.2f});
    auto& burst = sparks.AddComponent<ParticleBurst>();
    burst.m_count = 24;
    burst.m_spreadAngle = 35.f;
    burst.m_startColor = Color(1.f, 0.85f, 0.3f);
    burst.m_endColor = Color(1.f, 0.3f, 0.1f, 0.f);
    // Has to sit on the same object as the burst, because it finds it through GetComponent.
    sparks.AddComponent<DemoRepeatBurst>();
    return root;
}

}  // namespace engine
