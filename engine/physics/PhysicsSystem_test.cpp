/*
 * Runs small headless scenes to check that physics refuses bad values, gives the same result for
 * the same seed, follows the layer matrix and notices changes to resting or static objects. Two
 * parameterized suites take their cases from tables of lambdas: the test body does the common
 * setup, stepping and log check, and the lambdas supply what differs. The determinism test builds
 * its own engine in RunScene instead of using the fixture, so that whole runs can be compared by
 * hash. Steps are 0.02 s long, and the expected heights and speeds rely on that.
 */
#include "engine/physics/PhysicsTestWorld.h"

#include "engine/math/Random.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// ---------------------------------------------------------------- bad input

class BadInput;

// One row of the table. The run lambda has to cause exactly one logged error, counting whatever
// its own setup logs. An empty check is allowed and skipped.
struct BadInputCase {
    const char* name;
    const char* object;                        // the error line names it
    std::function<void(BadInput&)> run;        // builds, steps and does the bad thing
    std::function<void(BadInput&)> check;      // what the world looks like afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the parameter would show up as raw bytes.
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

// The case lambdas are not members of the fixture, so the using-declarations below make the
// protected helpers they call public.
class BadInput : public PhysicsTestWorld, public ::testing::WithParamInterface<BadInputCase> {
public:
    using PhysicsTestWorld::DynamicBox;
    using PhysicsTestWorld::Physics;
    using PhysicsTestWorld::Place;
    using PhysicsTestWorld::StaticBox;
    using PhysicsTestWorld::Steps;
    using PhysicsTestWorld::AddTemplate;
    using PhysicsTestWorld::GetWorld;
    using PhysicsTestWorld::m_log;
    // The collider joins its object before it has a mesh. An empty MeshCollider must therefore log
    // nothing, or the test would count more than the one error SetMesh is meant to cause.
    MeshCollider& MeshOn(const std::string& name, std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
        auto& mesh = Place(name, {0, 0, 0}).AddComponent<MeshCollider>();
        mesh.SetMesh(std::move(vertices), std::move(indices));
        return mesh;
    }
    Rigidbody* m_witness = nullptr;   // falls freely far away from everything
    // Set by run for check to read; stays null in the cases that do not need it.
    Rigidbody* m_body = nullptr;
};

TEST_P(BadInput, IsRefusedWithOneErrorNamingTheObject) {
    const BadInputCase& c = GetParam();
    // Created before the bad input and far from the case's objects, so no contact can disturb it:
    // only damage to the simulation as a whole would change its fall.
    m_witness = &DynamicBox("Witness", {100, 50, 100}, Vector3(1));
    m_witness->SetAngularDrag(0.f);
    c.run(*this);
    // A bad transform set by run reaches the simulation with the next step, so the error may come
    // from here. Five steps also show that a value is not reported again on each step.
    Steps(5);
    // ASSERT rather than EXPECT, because the lines below read the front log entry, which has to
    // exist.
    ASSERT_EQ(m_log.Count(LogLevel::Error), 1) << (m_log.Lines().empty() ? "" : m_log.Lines().front().message);
    EXPECT_NE(m_log.Lines().front().message.find(std::string("'") + c.object + "'"), std::string::npos)
        << m_log.Lines().front().message;
    if (c.check) c.check(*this);
    // The rest of the world simulates as if nothing happened.
    const float t = static_cast<float>(GetTime().FixedTime());
    // Time comes from the engine because some cases step inside run: 2 steps there plus 5 here
    // make t = 0.14 s and a velocity of about -1.373.
    EXPECT_NEAR(m_witness->Velocity().y, -9.81f * t, 1e-3f);
    EXPECT_TRUE(Finite(m_witness->Position()));
}

// Four vertices, so the valid indices are 0 to 3.
const std::vector<Vector3> kTriangle{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 0, 5}};

INSTANTIATE_TEST_SUITE_P(
    Physics, BadInput,
    ::testing::Values(
        BadInputCase{"nan_transform_of_a_dynamic_body", "Crate",
                     [](BadInput& t) {
                         t.m_body = &t.DynamicBox("Crate", {0, 5, 0}, Vector3(1));
                         // Gives the body a simulated pose to fall back on, at a height of about
                         // 4.99, before the transform goes bad.
                         t.Steps(2);
                         t.m_body->GetTransform().SetPosition({kNaN, 0, 0});
                     },
                     [](BadInput& t) {
                         // The body carried on from its last valid pose and wrote a finite one back.
                         const Vector3 p = t.m_body->GetTransform().Position();
                         EXPECT_TRUE(Finite(p));
                         EXPECT_NEAR(p.x, 0.f, 1e-4f);
                         EXPECT_LT(p.y, 5.f);
                     }},
        BadInputCase{"infinite_position_of_static_geometry", "Rock",
                     [](BadInput& t) {
                         t.StaticBox("Rock", {0, 0, 0}, Vector3(1));
                         t.Steps(1);
                         t.Physics().Raycast(Ray({0, 0, -5}, {0, 0, 1}), 10.f);
                         GameObject* rock = t.GetWorld().FindByName("Rock");
                         // The rock has to keep its last valid pose at the origin: the check's ray
                         // from z = -5 then still meets the near face at z = -0.5.
                         rock->GetTransform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
                     },
                     [](BadInput& t) { EXPECT_TRUE(t.Physics().Raycast(Ray({0, 0, -5}, {0, 0, 1}), 10.f)); }},
        BadInputCase{"nan_velocity", "Crate",
                     [](BadInput& t) {
                         t.m_body = &t.DynamicBox("Crate", {0, 5, 0}, Vector3(1));
                         EXPECT_TRUE(t.m_body->SetVelocity({1, 0, 0}));
                         // A refused call returns false and leaves the earlier velocity alone, so
                         // x is still 1 after the steps.
                         EXPECT_FALSE(t.m_body->SetVelocity({kNaN, 0, 0}));
                     },
                     [](BadInput& t) { EXPECT_NEAR(t.m_body->Velocity().x, 1.f, 1e-5f); }},
        BadInputCase{"infinite_angular_velocity", "Crate",
                     [](BadInput& t) {
                         t.m_body = &t.DynamicBox("Crate", {0, 5, 0}, Vector3(1));
                         // One infinite component refuses the whole vector. The box falls without
                         // touching anything and gains no spin, which is why the check can compare
                         // with zero exactly.
                         EXPECT_FALSE(t.m_body->SetAngularVelocity({0, -std::numeric_limits<float>::infinity(), 0}));
                     },
                     [](BadInput& t) { EXPECT_EQ(t.m_body->AngularVelocity(), Vectors::Zero); }},
        BadInputCase{"infinite_force", "Crate",
                     [](BadInput& t) {
                         t.m_body = &t.DynamicBox("Crate", {0, 5, 0}, Vector3(1));
                         // The impulse points up, so a downward velocity afterwards can only be
                         // gravity's work.
                         EXPECT_FALSE(t.m_body->AddForce({0, std::numeric_limits<float>::infinity(), 0},
                                                         ForceMode::Impulse));
                     },
                     [](BadInput& t) { EXPECT_LT(t.m_body->Velocity().y, 0.f); }},
        BadInputCase{"nan_kinematic_move", "Lift",
                     [](BadInput& t) {
                         t.m_body = &t.Place("Lift", {0, 1, 0}).AddComponent<Rigidbody>();
                         // Gravity does not pull a kinematic body, so after the refused move the
                         // check can expect the exact start position.
                         t.m_body->SetKinematic(true);
                         t.m_body->GetGameObject().AddComponent<BoxCollider>();
                         EXPECT_FALSE(t.m_body->MovePosition({0, kNaN, 0}));
                     },
                     [](BadInput& t) { EXPECT_EQ(t.m_body->Position(), Vector3(0, 1, 0)); }},
        BadInputCase{"zero_mass", "Crate",
                     [](BadInput& t) {
                         // A mass of 3 instead of the helper's default of 1 lets the check tell a
                         // kept value from a reset one.
                         t.m_body = &t.DynamicBox("Crate", {0, 5, 0}, Vector3(1), 3.f);
                         EXPECT_FALSE(t.m_body->SetMass(0.f));
                     },
                     [](BadInput& t) { EXPECT_EQ(t.m_body->Mass(), 3.f); }},
        BadInputCase{"zero_size_box_from_content", "Flat",
                     [](BadInput& t) {
                         Instantiate(*t.AddTemplate("flat", R"({"object": {"name": "Flat",
                             "components": [{"type": "BoxCollider", "m_size": [1, 0, 1]}]}})"));
                     },
                     [](BadInput& t) {
                         // The component still exists on the object, but without a valid first
                         // shape it stays out of the simulation and rays pass through.
                         EXPECT_FALSE(t.GetWorld().FindByName("Flat")->GetComponent<BoxCollider>()->IsSimulated());
                         EXPECT_FALSE(t.Physics().Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10.f));
                     }},
        BadInputCase{"zero_radius_set_at_run_time", "Ball",
                     [](BadInput& t) {
                         auto& sphere = t.Place("Ball", {0, 0, 0}).AddComponent<SphereCollider>();
                         EXPECT_FALSE(sphere.SetRadius(0.f));
                     },
                     [](BadInput& t) {
                         // No radius was set before the refused one, so 0.5 is the component's
                         // default.
                         EXPECT_EQ(t.GetWorld().FindByName("Ball")->GetComponent<SphereCollider>()->Radius(), 0.5f);
                     }},
        BadInputCase{"object_scaled_to_zero_while_simulated", "Pillar",
                     [](BadInput& t) {
                         t.StaticBox("Pillar", {0, 0, 0}, Vector3(1));
                         t.Steps(1);
                         // The step above has already put a valid shape into the world. That is
                         // the difference from the zero-size box loaded from content, which has
                         // nothing to fall back on.
                         t.GetWorld().FindByName("Pillar")->GetTransform().SetLocalScale({1, 0, 1});
                     },
                     [](BadInput& t) {   // keeps its last valid shape
                         EXPECT_TRUE(t.Physics().Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10.f));
                     }},
        BadInputCase{"degenerate_triangles_are_dropped", "Floor",
                     [](BadInput& t) {
                         // A real triangle, one with a repeated index and one with its corners on a line.
                         t.MeshOn("Floor", {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {8, 0, 0}}, {0, 2, 1, 0, 0, 1, 0, 1, 3});
                     },
                     [](BadInput& t) {
                         // The ray comes down at x = 1, z = 1, inside the one real triangle (x + z
                         // up to 4), so the mesh is still simulated after the other two were
                         // dropped.
                         EXPECT_TRUE(t.Physics().Raycast(Ray({1, 5, 1}, {0, -1, 0}), 10.f));
                         EXPECT_TRUE(t.m_log.Contains(LogLevel::Error, "dropped 2 degenerate triangles of 3"));
                     }},
        BadInputCase{"mesh_index_past_the_vertices", "Floor",
                     [](BadInput& t) { t.MeshOn("Floor", kTriangle, {0, 1, 7}); },
                     [](BadInput& t) {
                         // An index out of range refuses the whole mesh, unlike a degenerate
                         // triangle, which is only left out.
                         EXPECT_FALSE(t.GetWorld().FindByName("Floor")->GetComponent<MeshCollider>()->IsSimulated());
                     }},
        BadInputCase{"mesh_with_a_nan_vertex", "Floor",
                     [](BadInput& t) { t.MeshOn("Floor", {{0, 0, 0}, {1, kNaN, 0}, {0, 0, 1}}, {0, 1, 2}); },
                     [](BadInput& t) {
                         // One bad vertex is enough to refuse the whole mesh.
                         EXPECT_FALSE(t.GetWorld().FindByName("Floor")->GetComponent<MeshCollider>()->IsSimulated());
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- determinism

// Counts every contact callback, so the hash also covers what the components heard.
class ContactCounter final : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerStay(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    // Adds the number of contact points as well, so an enter with four points counts 5 and a
    // change in the contacts alone still shows in the hash.
    void OnCollisionEnter(const Collision& c) override { count += 1 + static_cast<int>(c.contacts.size()); }
    void OnCollisionExit(const Collision&) override { ++count; }
    int count = 0;
};

// FNV-1a over raw bytes; the multiplication wraps at 64 bits. Passing the last result back in
// chains the calls, so order matters, and a difference in the last bit of one float changes the
// hash.
uint64_t Mix(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// A pile of thrown boxes and balls on a ground mesh with trigger volumes, stepped headless; the hash of every
// body's pose and velocity and of every contact count.
uint64_t RunScene(uint32_t seed, int frames) {
    Log::SetPrinting(false);
    // Layers is reached through static calls, not through the engine, so names or collision pairs
    // set by another test could otherwise change this scene.
    Layers::ResetToDefaults();
    // The seed is passed on only here, so the engine must exist before the shared generator below
    // is used for the scene.
    Engine engine(EngineOptions{true, 0.02f, 0.02f, seed});
    auto& physics = engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
    World& world = engine.GetWorld();
    GameObject& ground = world.CreateGameObject("Ground");
    // Both triangles are ordered to face up: for 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have
    // the cross product (0, 400, 0).
    ground.AddComponent<MeshCollider>().SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                 {0, 2, 1, 0, 3, 2});
    std::vector<Rigidbody*> bodies;
    std::vector<ContactCounter*> counters;
    Random& random = Random::Shared();
    for (int i = 0; i < 40; ++i) {
        GameObject& o = world.CreateGameObject("Body" + std::to_string(i));
        // Braces evaluate their elements from left to right, so x, y and z take their numbers in
        // that order.
        o.GetTransform().SetPosition({random.Range(-3.f, 3.f), random.Range(0.5f, 6.f), random.Range(-3.f, 3.f)});
        o.GetTransform().SetRotation(Euler(random.Range(0.f, 360.f), random.Range(0.f, 360.f), 0.f));
        auto& body = o.AddComponent<Rigidbody>();
        // Odd numbers become boxes and even ones balls, 20 of each.
        if (i % 2) {
            o.AddComponent<BoxCollider>().SetSize({0.5f, 0.3f, 0.7f});
        } else {
            o.AddComponent<SphereCollider>().SetRadius(0.3f);
        }
        body.AddForce(random.InsideUnitSphere() * 3.f, ForceMode::Impulse);
        counters.push_back(&o.AddComponent<ContactCounter>());
        bodies.push_back(&body);
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& zone = world.CreateGameObject("Zone" + std::to_string(i));
        // The centres lie at x = -3, -1, 1 and 3. At 1.5 wide, the zones leave gaps of 0.5, so
        // bodies that slide along the ground can enter and leave them.
        zone.GetTransform().SetPosition({i * 2.f - 3.f, 0.5f, 0});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({1.5f, 1, 6});
        box.SetTrigger(true);
        counters.push_back(&zone.AddComponent<ContactCounter>());
    }
    // One step per frame: 200 frames simulate 4 s.
    engine.RunFrames(frames);
    uint64_t hash = 14695981039346656037ull;
    for (Rigidbody* b : bodies) {
        const Vector3 p = b->Position(), v = b->Velocity(), w = b->AngularVelocity();
        const Quaternion q = b->Rotation();
        hash = Mix(hash, &p, sizeof p);
        hash = Mix(hash, &q, sizeof q);
        hash = Mix(hash, &v, sizeof v);
        hash = Mix(hash, &w, sizeof w);
    }
    for (ContactCounter* c : counters) hash = Mix(hash, &c->count, sizeof c->count);
    // The ground and the zones have no Rigidbody and count as lone colliders on top of the 40
    // bodies. This rules out equal hashes from a scene that never reached the simulation.
    EXPECT_GT(physics.BodyCount(), 40u);
    return hash;
}

// Each run builds and destroys its own engine in the same process, so state left over from the
// first run, or an order that depends on memory addresses, could show up as a different hash.
TEST(PhysicsDeterminism, TheSameSceneGivesTheSameWorldAfterManySteps) {
    const uint64_t first = RunScene(7, 200);
    EXPECT_EQ(RunScene(7, 200), first);
    EXPECT_NE(RunScene(8, 200), first);   // the hash does see the world
}

// ---------------------------------------------------------------- content and layers

class PhysicsSystemTest : public PhysicsTestWorld {};

TEST_F(PhysicsSystemTest, DesignerValuesLoadFromContentAndMistakesAreContentErrors) {
    GameObject& crate = Instantiate(*AddTemplate("crate", R"({"object": {"name": "Crate", "position": [0, 3, 0],
        "components": [
            {"type": "Rigidbody", "m_mass": 4, "m_drag": 0.5, "m_angularDrag": 0.2, "m_useGravity": false,
             "m_isKinematic": false, "m_freezeRotationX": true, "m_freezeRotationY": false, "m_freezeRotationZ": true},
            {"type": "BoxCollider", "m_size": [1, 2, 3], "m_center": [0, 1, 0], "m_isTrigger": false},
            {"type": "CapsuleCollider", "m_radius": 0.25, "m_height": 3, "m_direction": "Z", "m_isTrigger": true},
            {"type": "SphereCollider", "m_radius": 0.75, "m_center": [2, 0, 0]},
            {"type": "MeshCollider", "m_vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "m_indices": [0, 2, 1]}]}})"));
    auto* body = crate.GetComponent<Rigidbody>();
    EXPECT_EQ(body->Mass(), 4.f);
    EXPECT_EQ(body->Drag(), 0.5f);
    EXPECT_EQ(body->AngularDrag(), 0.2f);
    EXPECT_FALSE(body->UseGravity());
    // The argument is the axis: 0 is X, frozen in the content, and 1 is Y, left free.
    EXPECT_TRUE(body->IsRotationFrozen(0));
    EXPECT_FALSE(body->IsRotationFrozen(1));
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->Size(), Vector3(1, 2, 3));
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->Center(), Vector3(0, 1, 0));
    EXPECT_EQ(crate.GetComponent<CapsuleCollider>()->Direction(), CapsuleDirection::Z);
    EXPECT_TRUE(crate.GetComponent<CapsuleCollider>()->IsTrigger());
    EXPECT_EQ(crate.GetComponent<MeshCollider>()->Indices().size(), 3u);
    // The box is 2 m tall, raised by 1 m: its top is at 3 + 2.
    EXPECT_NEAR(crate.GetComponent<BoxCollider>()->WorldBounds().Max().y, 5.f, 1e-3f);
    EXPECT_NEAR(crate.GetComponent<SphereCollider>()->WorldBounds().center.x, 2.f, 1e-3f);
    // The capsule is a trigger (a body of its own) and the mesh is static geometry: only box and sphere ride along.
    EXPECT_EQ(crate.GetComponent<CapsuleCollider>()->AttachedRigidbody(), body);
    // The mesh loads with its indices but does not join the body; the error below tells the
    // designer so.
    EXPECT_EQ(crate.GetComponent<MeshCollider>()->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "MeshCollider on 'Crate' is static geometry"));

    // Sources compile in name order and a broken one stays broken: each check names an earlier source.
    EXPECT_NE(ContentErrorOf("bad_b", R"({"object": {"name": "B",
                  "components": [{"type": "CapsuleCollider", "m_direction": "W"}]}})")
                  .find("expected one of: X, Y, Z"),
              std::string::npos);
    // A misspelt field is an error, so the mass cannot silently stay at its default.
    EXPECT_NE(ContentErrorOf("bad_a", R"({"object": {"name": "A",
                  "components": [{"type": "Rigidbody", "m_mas": 1}]}})")
                  .find("m_mas: unknown field"),
              std::string::npos);
}

TEST_F(PhysicsSystemTest, TheCollisionMatrixDecidesWhatFallsThroughAndMayChangeAtRunTime) {
    Layers::SetName(9, "Ground");
    Layers::SetName(11, "Ghost");
    GroundMesh(10.f).GetGameObject().SetLayer(9);
    // The boxes stand 4 m apart, so they cannot hold each other up.
    Rigidbody& solid = DynamicBox("Solid", {-2, 1, 0}, Vector3(1));
    Rigidbody& ghost = DynamicBox("Ghost", {2, 1, 0}, Vector3(1));
    ghost.GetGameObject().SetLayer(11);
    Layers::SetCollision(9, 11, false);
    // One second. The solid box drops 0.5 m and rests with its centre at half its height; the
    // ghost falls about 5 m, from 1 to about -4.
    Steps(50);
    EXPECT_NEAR(solid.Position().y, 0.5f, 0.02f);
    EXPECT_LT(ghost.Position().y, -1.f);   // fell through the ground

    ghost.SetPosition({2, 1, 0});
    // The ghost has reached nearly 10 m/s by now; without this it would hit the ground at that
    // speed.
    ghost.SetVelocity({});
    // Both objects have been in the simulation for a while, so the new matrix must also apply to
    // bodies added under the old one.
    Layers::SetCollision(9, 11, true);
    Steps(50);
    EXPECT_NEAR(ghost.Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsSystemTest, GravityCanChangeAndReachesSleepingBodies) {
    GroundMesh(10.f);
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0}, Vector3(1));
    // Waits at most 300 frames, or 6 s. The rest of the test proves nothing unless the box really
    // sleeps.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return box.IsSleeping(); }, 300));
    EXPECT_EQ(Physics().Gravity(), Vector3(0, -9.81f, 0));
    // Bullet does not apply gravity to a sleeping body, so the change has to wake the box.
    Physics().SetGravity({0, 9.81f, 0});
    // In 0.6 s the box rises about 1.8 m from its rest at 0.5, well past the 1 m asked for.
    Steps(30);
    EXPECT_GT(box.Position().y, 1.f);
}

// Physics looks only at bodies whose objects moved, so each way game code changes a resting or static body must
// reach the simulation: the case changes something the step would otherwise never look at again.
struct QuietChangeCase {
    const char* name;
    std::function<void(PhysicsSystemTest&, Rigidbody& sleeper, GameObject& shelf)> change;
    std::function<void(PhysicsSystemTest&, Rigidbody& sleeper, GameObject& shelf)> check;   // after 30 steps
};

void PrintTo(const QuietChangeCase& c, std::ostream* os) { *os << c.name; }

class QuietChanges : public PhysicsSystemTest, public ::testing::WithParamInterface<QuietChangeCase> {};

TEST_P(QuietChanges, ReachTheSimulation) {
    Layers::SetName(12, "Ghost");
    // Set up before the bodies exist, so that the layer case changes nothing but the sleeper's
    // layer. Free fall then covers about 1.8 m in the 30 steps, enough to get from 0.5 to below
    // -0.5.
    Layers::SetCollision(0, 12, false);
    GroundMesh(20.f);
    Rigidbody& sleeper = DynamicBox("Sleeper", {0, 0.5f, 0}, Vector3(1));
    // Static geometry hanging below a plain object, and a second collider below the sleeper's body.
    GameObject& shelf = Place("Shelf", {6, 0, 0});
    Place("Plank", {6, 3, 0}, &shelf.GetTransform()).AddComponent<BoxCollider>().SetSize({2, 0.2f, 2});
    // Place sets a world position, so the knob sits 0.7 above the body's centre and its lower end
    // just meets the top of the box at 1.0.
    Place("Knob", {0, 1.2f, 0}, &sleeper.GetTransform()).AddComponent<SphereCollider>().SetRadius(0.2f);
    // Each case is about a body the simulation has stopped looking at, so a change made while it
    // is awake would prove nothing.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return sleeper.IsSleeping(); }, 300));
    GetParam().change(*this, sleeper, shelf);
    Steps(30);
    GetParam().check(*this, sleeper, shelf);
    // The changes are all valid ones and must go through without a complaint.
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

// The child must exist below the parent and carry a collider, since both lookups are dereferenced
// at once.
Collider& ColliderOn(GameObject& parent, const char* child) {
    return *parent.GetTransform().Find(child)->GetGameObject().GetComponent<Collider>();
}

INSTANTIATE_TEST_SUITE_P(
    Physics, QuietChanges,
    ::testing::Values(
        QuietChangeCase{"sleeping_body_moved_through_its_transform",
                        [](auto&, Rigidbody& b, GameObject&) { b.GetTransform().SetPosition({-5, 1.5f, 0}); },
                        [](auto&, Rigidbody& b, GameObject&) {
                            // The fall from 1.5 to 0.5 takes about 23 of the 30 steps, which
                            // leaves a few for the box to settle.
                            EXPECT_NEAR(b.Position().x, -5.f, 0.05f);
                            EXPECT_NEAR(b.Position().y, 0.5f, 0.05f);   // woke, fell and landed again
                        }},
        QuietChangeCase{"parent_of_static_geometry_moved",
                        [](auto&, Rigidbody&, GameObject& s) { s.GetTransform().SetPosition({6, 0, 8}); },
                        [](auto&, Rigidbody&, GameObject& s) {
                            // Only the parent was moved; the plank's collider must follow although
                            // nothing touched its own transform.
                            EXPECT_NEAR(ColliderOn(s, "Plank").WorldBounds().center.z, 8.f, 1e-3f);
                        }},
        QuietChangeCase{"collider_below_a_sleeping_body_moved",
                        [](auto&, Rigidbody& b, GameObject&) {
                            b.GetTransform().Find("Knob")->SetLocalPosition({0, 1.2f, 0.4f});
                        },
                        [](auto&, Rigidbody& b, GameObject&) {
                            const Vector3 knob = ColliderOn(b.GetGameObject(), "Knob").WorldBounds().center;
                            // Measured from the body's own position, so the result holds even if
                            // the body shifted after the knob moved.
                            EXPECT_NEAR(knob.z - b.Position().z, 0.4f, 0.02f);
                        }},
        QuietChangeCase{"sleeping_body_moved_to_a_layer_that_misses_the_ground",
                        [](auto&, Rigidbody& b, GameObject&) { b.GetGameObject().SetLayer(12); },
                        [](auto&, Rigidbody& b, GameObject&) { EXPECT_LT(b.Position().y, -0.5f); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
