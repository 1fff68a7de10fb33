// One physics step through engine_physics beside raw Bullet stepping the same world: 300 dynamic boxes dropped in
// three layers onto a ground mesh (a 16 x 16 quad grid), colliding with it and with each other, and 50 trigger
// volumes on the ground. On our side every box and trigger carries a component that hears its contacts.
//
// Scatter and Pile: each run drops the boxes afresh and times the 100 steps (2 s) after the drop, while they land,
// topple and settle (Bullet sends nothing to sleep within 2 s). Resting: the scattered boxes once they all sleep.
// Worlds are rebuilt outside the timed region. Both sides use the engine's solver settings (SolverSettings.h) and
// collision set-up (FlatRegionAlgorithm.h): the ground grid is one flat rectangle, so boxes over its inside meet
// its plane rather than its triangles.
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FlatRegion.h"
#include "engine/physics/FlatRegionAlgorithm.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SolverSettings.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerDrop = 100;
constexpr int kSettleSteps = 400;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};

struct Scene {
    std::vector<Vector3> groundVertices;
    std::vector<uint32_t> groundIndices;
    std::vector<Pose> boxes;        // 0.5 m cubes, 1 kg
    std::vector<Vector3> triggers;  // 1.5 x 1 x 1.5 m volumes
};

// The ground mesh is shared; the boxes come in two arrangements.
enum class Drop {
    Scatter,   // one loose layer over 24 x 18 m from 0.5 to 3 m up, spinning: they land, bounce into neighbours
    Pile,      // three tight layers over 10 x 10 m: every box lands on others, the heaviest contact load
};

Scene MakeScene(Drop drop) {
    Scene s;
    constexpr int kQuads = 16;
    constexpr float kSize = 40.f, kCell = kSize / kQuads;
    for (int z = 0; z <= kQuads; ++z) {
        for (int x = 0; x <= kQuads; ++x) {
            s.groundVertices.emplace_back(-kSize / 2 + x * kCell, 0.f, -kSize / 2 + z * kCell);
        }
    }
    for (int z = 0; z < kQuads; ++z) {
        for (int x = 0; x < kQuads; ++x) {
            const uint32_t a = z * (kQuads + 1) + x, b = a + 1, c = a + kQuads + 1, d = c + 1;
            s.groundIndices.insert(s.groundIndices.end(), {a, c, b, b, c, d});
        }
    }
    Random random(11);
    for (int i = 0; i < 300; ++i) {
        Vector3 p;
        if (drop == Drop::Scatter) {
            p = {(i % 20) * 1.2f - 11.4f + random.Range(-0.3f, 0.3f), random.Range(0.5f, 3.f),
                 (i / 20) * 1.2f - 8.4f + random.Range(-0.3f, 0.3f)};
        } else {
            const int layer = i / 100, k = i % 100;
            p = {(k % 10) * 1.0f - 4.5f + random.Range(-0.2f, 0.2f), 0.6f + layer * 0.9f,
                 (k / 10) * 1.0f - 4.5f + random.Range(-0.2f, 0.2f)};
        }
        s.boxes.push_back({p, Euler(random.Range(-20.f, 20.f), random.Range(0.f, 90.f), random.Range(-20.f, 20.f)),
                           random.InsideUnitSphere() * (drop == Drop::Scatter ? 2.f : 0.f)});
    }
    // Ten by five volumes over the middle of the drop: many boxes come to rest in one.
    for (int i = 0; i < 50; ++i) s.triggers.emplace_back((i % 10) * 2.2f - 9.9f, 0.5f, (i / 10) * 3.f - 6.f);
    return s;
}

const Scene& TheScene(Drop drop) {
    static const Scene scatter = MakeScene(Drop::Scatter);
    static const Scene pile = MakeScene(Drop::Pile);
    return drop == Drop::Scatter ? scatter : pile;
}

// ---------------------------------------------------------------- through engine_physics

class ContactCounter final : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerStay(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    void OnCollisionEnter(const Collision& c) override { count += static_cast<int>(c.contacts.size()); }
    void OnCollisionStay(const Collision&) override { ++count; }
    void OnCollisionExit(const Collision&) override { ++count; }
    int count = 0;
};

class EngineWorld {
public:
    explicit EngineWorld(Drop drop) : m_engine(EngineOptions{true, kStep, kStep, 1}) {
        Log::SetPrinting(false);
        m_physics = &m_engine.AddSystem(std::make_unique<PhysicsSystem>(m_engine));
        const Scene& scene = TheScene(drop);
        World& world = m_engine.GetWorld();
        world.CreateGameObject("Ground").AddComponent<MeshCollider>().SetMesh(scene.groundVertices,
                                                                              scene.groundIndices);
        for (const Pose& pose : scene.boxes) {
            GameObject& box = world.CreateGameObject("Box");
            box.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
            auto& body = box.AddComponent<Rigidbody>();
            body.SetAngularDrag(0.f);   // raw Bullet below has no damping either
            box.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
            body.SetVelocity(pose.velocity);
            m_bodies.push_back(&body);
            m_counters.push_back(&box.AddComponent<ContactCounter>());
        }
        for (const Vector3& p : scene.triggers) {
            GameObject& zone = world.CreateGameObject("Zone");
            zone.GetTransform().SetPosition(p);
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize({1.5f, 1.f, 1.5f});
            box.SetTrigger(true);
            m_counters.push_back(&zone.AddComponent<ContactCounter>());
        }
    }

    void Step() { m_physics->PhysicsStep(); }
    int Awake() const {
        int awake = 0;
        for (const Rigidbody* body : m_bodies) awake += !body->IsSleeping();
        return awake;
    }
    int Contacts() const {
        int total = 0;
        for (const ContactCounter* c : m_counters) total += c->count;
        return total;
    }

private:
    Engine m_engine;
    PhysicsSystem* m_physics = nullptr;
    std::vector<ContactCounter*> m_counters;
    std::vector<Rigidbody*> m_bodies;
};

// ---------------------------------------------------------------- raw Bullet, configured as engine_physics is

bool AdjustMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                       const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    return true;
}

class RawWorld {
public:
    int Contacts() const { return 0; }
    explicit RawWorld(Drop drop) {
        UseFlatRegionContacts(m_dispatcher);   // the ground is one flat rectangle, as on our side
        m_world.setGravity(btVector3(0, -9.81f, 0));
        UseEngineSolverSettings(m_world.getSolverInfo());   // as on our side
        m_world.setForceUpdateAllAabbs(false);
        gContactAddedCallback = AdjustMeshContact;
        const Scene& scene = TheScene(drop);

        for (const Vector3& v : scene.groundVertices) m_vertices.insert(m_vertices.end(), {v.x, v.y, v.z});
        for (uint32_t i : scene.groundIndices) m_indices.push_back(static_cast<int>(i));
        m_mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m_indices.size() / 3), m_indices.data(), 3 * sizeof(int),
            static_cast<int>(scene.groundVertices.size()), m_vertices.data(), 3 * sizeof(float));
        auto ground = std::make_unique<btBvhTriangleMeshShape>(m_mesh.get(), true, true);
        m_edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(ground.get(), m_edges.get());
        m_flat = FindFlatRegion(m_vertices, m_indices);
        if (m_flat) SetFlatRegion(*ground, &*m_flat);
        Add(std::move(ground), 0.f, btTransform::getIdentity(), btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);

        for (const Pose& pose : scene.boxes) {
            const btTransform t(btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
                                btVector3(pose.position.x, pose.position.y, pose.position.z));
            Add(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)), 1.f, t, 0)
                .setLinearVelocity(btVector3(pose.velocity.x, pose.velocity.y, pose.velocity.z));
        }
        for (const Vector3& p : scene.triggers) {
            const btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            Add(std::make_unique<btBoxShape>(btVector3(0.75f, 0.5f, 0.75f)), 0.f, t,
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
    }
    ~RawWorld() {
        for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
    }

    void Step() { m_world.stepSimulation(kStep, 0, kStep); }
    int Awake() const {
        int awake = 0;
        for (const auto& body : m_bodies) awake += body->getInvMass() > 0.f && body->isActive();
        return awake;
    }

private:
    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& pose, int flags) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        m_world.addRigidBody(body.get());
        m_shapes.push_back(std::move(shape));
        m_bodies.push_back(std::move(body));
        return *m_bodies.back();
    }

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration = NewCollisionConfiguration();
    btCollisionDispatcher m_dispatcher{m_configuration.get()};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, m_configuration.get()};
    std::vector<float> m_vertices;
    std::vector<int> m_indices;
    std::unique_ptr<btTriangleIndexVertexArray> m_mesh;
    std::unique_ptr<btTriangleInfoMap> m_edges;
    std::optional<FlatRegion> m_flat;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

// ---------------------------------------------------------------- benchmarks

template <class W> void Falling(benchmark::State& state, Drop drop) {
    auto world = std::make_unique<W>(drop);
    int step = 0;
    for (auto _ : state) {
        if (step == kStepsPerDrop) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<W>(drop);
            step = 0;
            state.ResumeTiming();
        }
        world->Step();
        ++step;
    }
}

template <class W> void Resting(benchmark::State& state, Drop drop) {
    W world(drop);
    for (int i = 0; i < kSettleSteps; ++i) world.Step();
    const int before = world.Contacts();
    int64_t steps = 0;
    for (auto _ : state) {
        world.Step();
        ++steps;
    }
    state.counters["awake_bodies"] = world.Awake();
    if constexpr (std::is_same_v<W, EngineWorld>) {
        state.counters["callbacks_per_step"] = static_cast<double>(world.Contacts() - before) / steps;
    }
}

// Both resting worlds stepped in turns, a few steps each, so a busy machine slows both alike: the ratio is the
// figure to watch (target: at most 1.5).
void BM_RestingRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RawWorld raw(Drop::Scatter);
    EngineWorld ours(Drop::Scatter);
    for (int i = 0; i < kSettleSteps; ++i) {
        raw.Step();
        ours.Step();
    }
    std::vector<double> rawTimes, ourTimes;
    const auto timeSteps = [](auto& world) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 10; ++i) world.Step();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        rawTimes.push_back(timeSteps(raw));
        ourTimes.push_back(timeSteps(ours));
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double rawStep = median(rawTimes) / 10, ourStep = median(ourTimes) / 10;
    state.counters["raw_us"] = rawStep * 1e6;
    state.counters["engine_us"] = ourStep * 1e6;
    state.counters["ratio"] = ourStep / rawStep;
}

void CountCallbacks(benchmark::State& state, Drop drop) {
    EngineWorld probe(drop);
    for (int i = 0; i < kStepsPerDrop; ++i) probe.Step();
    state.counters["callbacks_per_step"] = static_cast<double>(probe.Contacts()) / kStepsPerDrop;
}

void BM_RawBulletScatter(benchmark::State& state) { Falling<RawWorld>(state, Drop::Scatter); }
void BM_EnginePhysicsScatter(benchmark::State& state) {
    Falling<EngineWorld>(state, Drop::Scatter);
    CountCallbacks(state, Drop::Scatter);
}
void BM_RawBulletPile(benchmark::State& state) { Falling<RawWorld>(state, Drop::Pile); }
void BM_EnginePhysicsPile(benchmark::State& state) {
    Falling<EngineWorld>(state, Drop::Pile);
    CountCallbacks(state, Drop::Pile);
}
void BM_RawBulletResting(benchmark::State& state) { Resting<RawWorld>(state, Drop::Scatter); }
void BM_EnginePhysicsResting(benchmark::State& state) { Resting<EngineWorld>(state, Drop::Scatter); }

// Whole drops per measurement, so both sides time the same mix of falling, landing and settling steps.
BENCHMARK(BM_RawBulletScatter)->Iterations(20 * kStepsPerDrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhysicsScatter)->Iterations(20 * kStepsPerDrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletPile)->Iterations(20 * kStepsPerDrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhysicsPile)->Iterations(20 * kStepsPerDrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletResting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhysicsResting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestingRatio)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
