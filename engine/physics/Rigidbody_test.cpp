#include "engine/physics/PhysicsTestWorld.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Pushes its body along +X with an acceleration while slower than the top speed, the way a character's movement
// drives its body.
class Walker final : public Component {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        const Vector3 v = body->Velocity();
        if (v.x < 3.f) body->AddForce({25.f, 0.f, 0.f}, ForceMode::Acceleration);
        maxX = std::max(maxX, body->Position().x);
    }
    float maxX = -1e9f;
};

class RigidbodyTest : public PhysicsTestWorld {};

TEST_F(RigidbodyTest, CapsuleCharacterWalksUpARampAndStopsAtTheWall) {
    // Flat ground to x = 2, a 20 degree ramp up to x = 8, a plateau, and a wall whose face is at x = 13.
    const float top = 6.f * std::tan(20.f * kDeg2Rad);
    GameObject& level = Place("Level", {0, 0, 0});
    level.AddComponent<MeshCollider>().SetMesh(
        {{-4, 0, -3}, {2, 0, -3}, {2, 0, 3}, {-4, 0, 3}, {8, top, -3}, {8, top, 3}, {20, top, -3}, {20, top, 3}},
        {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 7, 6, 4, 5, 7});
    StaticBox("Wall", {13.5f, top + 2.f, 0}, {1, 4, 6});

    GameObject& hero = Place("Hero", {0, 0.05f, 0});
    auto& body = hero.AddComponent<Rigidbody>();
    body.SetFreezeRotation(true, true, true);
    auto& capsule = hero.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    auto& walker = hero.AddComponent<Walker>();

    Steps(100);   // 2 s: on the ramp, climbing
    EXPECT_GT(body.Position().x, 2.5f);
    EXPECT_GT(body.Position().y, 0.2f);
    Steps(400);   // 8 s more: long enough to reach the wall and stand there

    const Vector3 p = hero.GetTransform().Position();
    EXPECT_NEAR(p.x, 13.f - 0.4f, 0.05f);   // capsule against the wall face
    EXPECT_NEAR(p.y, top, 0.06f);           // feet on the plateau
    EXPECT_NEAR(p.z, 0.f, 0.05f);
    EXPECT_LT(walker.maxX, 13.f - 0.4f + 0.1f);   // at most one step's travel into the wall, never through
    EXPECT_NEAR(body.Velocity().x, 0.f, 0.05f);
    EXPECT_NEAR(Angle(hero.GetTransform().Rotation(), Quaternion()), 0.f, 0.01f);   // frozen upright
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

TEST_F(RigidbodyTest, BoxesThrownWithAnImpulseLandAndSleep) {
    GroundMesh(20.f);
    std::vector<Rigidbody*> boxes;
    std::vector<ContactRecorder*> recorders;
    for (int i = 0; i < 6; ++i) {
        Rigidbody& box = DynamicBox("Loot" + std::to_string(i), {i * 1.5f - 4.f, 1.f, 0}, Vector3(0.5f), 0.5f);
        recorders.push_back(&box.GetGameObject().AddComponent<ContactRecorder>());
        const float angle = static_cast<float>(i) * 1.1f;
        ASSERT_TRUE(box.AddForce({std::cos(angle) * 1.5f, 3.f, std::sin(angle) * 1.5f}, ForceMode::Impulse));
        boxes.push_back(&box);
    }
    Steps(2);
    for (Rigidbody* box : boxes) EXPECT_GT(box->Velocity().y, 0.f) << box->GetGameObject().Name();

    ASSERT_TRUE(GetEngine().RunUntil(
        [&] { return std::all_of(boxes.begin(), boxes.end(), [](Rigidbody* b) { return b->IsSleeping(); }); },
        600));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Vector3 p = boxes[i]->Position();
        EXPECT_NEAR(p.y, 0.25f, 0.03f) << boxes[i]->GetGameObject().Name();   // resting on a face
        EXPECT_LT(Magnitude(boxes[i]->Velocity()), 1e-3f);
        EXPECT_EQ(boxes[i]->GetTransform().Position(), p);   // the transform shows where the body sleeps
        // Touching the ground (and maybe a neighbour): every enter so far is still open, nothing exited twice.
        EXPECT_GE(recorders[i]->m_enters, 1);
        EXPECT_GE(recorders[i]->m_enters, recorders[i]->m_exits);
    }
    // Sleeping bodies stay put and keep their ground contact.
    const std::vector<std::string> before = recorders[0]->m_journal;
    Steps(50);
    EXPECT_EQ(recorders[0]->m_journal, before);
    EXPECT_TRUE(boxes[0]->IsSleeping());
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedVelocity;   // along X after one 0.02 s step, for a push of 10 along X
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModes : public PhysicsTestWorld, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirOwnRule) {
    const ForceCase& c = GetParam();
    Rigidbody& body = DynamicBox("Body", {0, 5, 0}, Vector3(1), c.mass);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.f);
    ASSERT_TRUE(body.AddForce({10.f, 0, 0}, c.mode));
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-4f);
    Steps(1);   // forces last one step; impulses and velocity changes happened once
    EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, ForceModes,
                         ::testing::Values(ForceCase{"force_divides_by_mass", ForceMode::Force, 2.f, 0.1f},
                                           ForceCase{"acceleration_ignores_mass", ForceMode::Acceleration, 2.f, 0.2f},
                                           ForceCase{"impulse_divides_by_mass", ForceMode::Impulse, 2.f, 5.f},
                                           ForceCase{"velocity_change_ignores_mass", ForceMode::VelocityChange, 2.f,
                                                     10.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, KinematicMovePositionPushesADynamicBodyAndMovesItsTransform) {
    GroundMesh(20.f);
    Rigidbody& crate = DynamicBox("Crate", {2, 0.5f, 0}, Vector3(1));
    Steps(10);
    GameObject& pusher = Place("Pusher", {0, 0.6f, 0});
    auto& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    pusher.AddComponent<BoxCollider>().SetSize({1, 1, 1});

    for (int i = 1; i <= 100; ++i) {
        ASSERT_TRUE(kinematic.MovePosition({i * 0.04f, 0.6f, 0}));
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 4.f, 1e-5f);   // exactly where it was sent
    EXPECT_GT(crate.Position().x, 4.9f);                            // shoved ahead of it
    EXPECT_NEAR(kinematic.Velocity().x, 2.f, 0.01f);                // 0.04 m per 0.02 s step
    // The kinematic body itself is not pushed back, and gravity does not touch it.
    EXPECT_NEAR(kinematic.Position().y, 0.6f, 1e-5f);
}

enum class PlatformMove { MovePosition, SetPosition, TransformSet };

struct PlatformCase {
    const char* name;
    PlatformMove move;
};

void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class KinematicPlatform : public PhysicsTestWorld, public ::testing::WithParamInterface<PlatformCase> {};

// A kinematic body that stands still sleeps like static geometry, so what rests on it can sleep too (an awake
// kinematic body wakes everything it touches at every step); each way of moving it wakes it and what rests on it.
TEST_P(KinematicPlatform, SleepsWhenStillAndEveryMoveWakesWhatRestsOnIt) {
    GameObject& platform = Place("Platform", {0, 0, 0});
    auto& kinematic = platform.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    platform.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
    Rigidbody& crate = DynamicBox("Crate", {0, 0.75f, 0}, Vector3(1));
    ASSERT_TRUE(GetEngine().RunUntil([&] { return crate.IsSleeping(); }, 300));
    const float restingY = crate.Position().y;
    Steps(20);
    EXPECT_TRUE(crate.IsSleeping());

    constexpr float kLift = 0.3f;
    constexpr int kLiftSteps = 30;   // 0.5 m/s
    for (int i = 1; i <= kLiftSteps; ++i) {
        const Vector3 to(0, kLift * static_cast<float>(i) / kLiftSteps, 0);
        switch (GetParam().move) {
        case PlatformMove::MovePosition: ASSERT_TRUE(kinematic.MovePosition(to)); break;
        case PlatformMove::SetPosition: ASSERT_TRUE(kinematic.SetPosition(to)); break;
        case PlatformMove::TransformSet: platform.GetTransform().SetPosition(to); break;
        }
        Steps(1);
    }
    Steps(20);
    EXPECT_NEAR(crate.Position().y, restingY + kLift, 0.03f);   // lifted with the platform, not left inside it
    // Still again: both fall asleep once more.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return crate.IsSleeping(); }, 300));
}

INSTANTIATE_TEST_SUITE_P(Physics, KinematicPlatform,
                         ::testing::Values(PlatformCase{"move_position", PlatformMove::MovePosition},
                                           PlatformCase{"set_position", PlatformMove::SetPosition},
                                           PlatformCase{"transform_set", PlatformMove::TransformSet}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sleeping kinematic trigger keeps hearing the sleeper inside it, and hears it leave when it moves away.
TEST_F(RigidbodyTest, AStillKinematicZoneKeepsItsStaysAndHearsTheExitWhenItMoves) {
    GroundMesh(20.f);
    Rigidbody& crate = DynamicBox("Crate", {0, 0.5f, 0}, Vector3(1));
    GameObject& zone = Place("Zone", {0, 1, 0});
    auto& kinematic = zone.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({3, 1.5f, 3});   // above the ground, around the crate
    box.SetTrigger(true);
    auto& recorder = zone.AddComponent<ContactRecorder>();
    ASSERT_TRUE(GetEngine().RunUntil([&] { return crate.IsSleeping(); }, 300));
    Steps(10);
    const int stays = recorder.m_stays;
    Steps(10);
    EXPECT_EQ(recorder.m_stays, stays + 10);
    EXPECT_TRUE(crate.IsSleeping());

    ASSERT_TRUE(kinematic.MovePosition({10, 1, 0}));
    Steps(3);
    EXPECT_THAT(recorder.m_journal, ElementsAre("TriggerEnter:Crate", "TriggerStay:Crate", "TriggerExit:Crate"));
}

TEST_F(RigidbodyTest, FrozenAxesDoNotTurnAndDragSlowsTheBody) {
    Rigidbody& frozen = DynamicBox("Frozen", {0, 5, 0}, Vector3(1));
    Rigidbody& free = DynamicBox("Free", {5, 5, 0}, Vector3(1));
    for (Rigidbody* body : {&frozen, &free}) {
        body->SetUseGravity(false);
        body->SetAngularDrag(0.f);
        body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
        body->SetDrag(1.f);
        body->SetVelocity({10, 0, 0});
    }
    frozen.SetFreezeRotation(false, true, false);
    Steps(50);
    EXPECT_NEAR(Angle(frozen.Rotation(), Quaternion()), 0.f, 1e-3f);
    EXPECT_NEAR(free.AngularVelocity().y, 1.f, 1e-4f);
    EXPECT_NEAR(Angle(free.Rotation(), Quaternion()), 1.f * kRad2Deg, 0.5f);   // 1 rad/s for 1 s
    // Drag 1/s over 50 steps of 0.02 s: 10 × 0.98^50.
    EXPECT_NEAR(free.Velocity().x, 10.f * std::pow(0.98f, 50.f), 1e-2f);
}

TEST_F(RigidbodyTest, StepLengthFollowsTheFixedDeltaTime) {
    Rigidbody& body = DynamicBox("Faller", {0, 100, 0}, Vector3(1));
    body.SetAngularDrag(0.f);
    GetTime().SetFixedDeltaTime(0.01f);   // the time-scale manager's slow motion does this
    Steps(10);                            // 0.02 s frames: 20 steps of 0.01 s
    // Semi-implicit Euler: after n steps of dt, y drops by g dt² n(n+1)/2 and v = g dt n.
    const float n = 20.f, dt = 0.01f;
    EXPECT_NEAR(body.Velocity().y, -9.81f * dt * n, 1e-3f);
    EXPECT_NEAR(body.Position().y, 100.f - 9.81f * dt * dt * n * (n + 1.f) / 2.f, 1e-3f);
}

TEST_F(RigidbodyTest, DeactivationStopsTheBodyAndValuesSetMeanwhileApplyOnReturn) {
    Rigidbody& body = DynamicBox("Body", {0, 10, 0}, Vector3(1));
    Steps(10);
    EXPECT_LT(body.Velocity().y, -1.f);
    body.GetGameObject().SetActive(false);
    EXPECT_FALSE(body.GetComponent<BoxCollider>()->IsSimulated());
    EXPECT_EQ(body.Velocity(), Vectors::Zero);
    const float y = body.Position().y;
    Steps(10);
    EXPECT_EQ(body.Position().y, y);   // inactive: no gravity
    body.SetVelocity({0, 5, 0});
    body.GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_NEAR(body.Velocity().y, 5.f - 9.81f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, CollidersBelowABodyMoveWithItAndLeaveItWhenItGoes) {
    GroundMesh(20.f);
    GameObject& cart = Place("Cart", {0, 2, 0});
    auto& body = cart.AddComponent<Rigidbody>();
    cart.AddComponent<BoxCollider>().SetSize({2, 0.5f, 1});
    GameObject& mast = Place("Mast", {0, 3, 0}, &cart.GetTransform());
    auto& mastBox = mast.AddComponent<BoxCollider>();
    mastBox.SetSize({0.2f, 2, 0.2f});
    EXPECT_EQ(mastBox.AttachedRigidbody(), &body);

    Steps(100);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.25f, 0.03f);        // landed on the cart's own box
    EXPECT_NEAR(mast.GetTransform().Position().y, 1.25f, 0.03f);        // carried along
    EXPECT_NEAR(mastBox.WorldBounds().Max().y, 2.25f, 0.06f);

    cart.GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(mastBox.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(mastBox.IsSimulated());   // now static geometry where it stands
    EXPECT_NEAR(mastBox.WorldBounds().Max().y, 2.25f, 0.06f);
}

}  // namespace
}  // namespace engine
