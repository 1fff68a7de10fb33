#include "engine/physics/PhysicsTestWorld.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---------------------------------------------------------------- trigger sequences

enum class Visitor { KinematicBox, DynamicSphere, StaticBox, KinematicTrigger, FallingSphere, RestingBox };
enum class Do { Steps, MoveTo, MovePosition, DisableCollider, EnableCollider, Deactivate, Activate, Destroy,
                DisableZone, SetLayer, MoveZoneTo };

struct Action {
    Do what;
    float value = 0;   // steps, an X position or a layer
};

struct TriggerCase {
    const char* name;
    Visitor visitor;
    std::vector<Action> script;
    std::vector<std::string> zone;      // trigger lines the zone's object receives
    std::vector<std::string> visitor2;  // trigger lines the visitor's object receives
    bool kinematicZone = false;         // the zone rides on a kinematic rigid body
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

// The trigger lines between zone and visitor (a zone moved down to the ground also meets the ground), with
// consecutive repeats kept once.
std::vector<std::string> TriggerLines(const std::vector<std::string>& journal) {
    std::vector<std::string> lines;
    for (const std::string& line : journal) {
        if (line.rfind("Trigger", 0) != 0 || line.find(":Ground") != std::string::npos) continue;
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    return lines;
}

class TriggerSequences : public PhysicsTestWorld, public ::testing::WithParamInterface<TriggerCase> {
protected:
    // A 2 m trigger cube around (0, 3, 0); the visitor starts at x = 5 beside it (or above it, falling).
    void Build(Visitor kind, bool kinematicZone) {
        GroundMesh(20.f);
        GameObject& zoneObject = Place("Zone", {0, 3, 0});
        if (kinematicZone) zoneObject.AddComponent<Rigidbody>().SetKinematic(true);
        BoxCollider& zone = zoneObject.AddComponent<BoxCollider>();
        zone.SetSize(Vector3(2));
        zone.SetTrigger(true);
        m_zone = &zone;
        zone.GetGameObject().AddComponent<ContactRecorder>().m_echo = m_zoneLines;

        const Vector3 start = kind == Visitor::FallingSphere ? Vector3(0, 6, 0)
                              : kind == Visitor::RestingBox  ? Vector3(5, 0.5f, 0)
                                                             : Vector3(5, 3, 0);
        GameObject& visitor = Place("Visitor", start);
        m_visitor = &visitor;
        if (kind != Visitor::StaticBox) {
            auto& body = visitor.AddComponent<Rigidbody>();
            body.SetKinematic(kind == Visitor::KinematicBox || kind == Visitor::KinematicTrigger);
            body.SetUseGravity(kind == Visitor::FallingSphere || kind == Visitor::RestingBox);
        }
        if (kind == Visitor::DynamicSphere || kind == Visitor::FallingSphere) {
            m_collider = &visitor.AddComponent<SphereCollider>();
        } else {
            m_collider = &visitor.AddComponent<BoxCollider>();
            m_collider->SetTrigger(kind == Visitor::KinematicTrigger);
        }
        visitor.AddComponent<ContactRecorder>().m_echo = m_visitorLines;
    }

    void Run(const Action& a) {
        Transform& t = m_visitor->GetTransform();
        switch (a.what) {
        case Do::Steps: Steps(static_cast<int>(a.value)); break;
        case Do::MoveTo: t.SetPosition({a.value, 3, 0}); break;
        case Do::MovePosition: m_visitor->GetComponent<Rigidbody>()->MovePosition({a.value, 3, 0}); break;
        case Do::DisableCollider: m_collider->SetEnabled(false); break;
        case Do::EnableCollider: m_collider->SetEnabled(true); break;
        case Do::Deactivate: m_visitor->SetActive(false); break;
        case Do::Activate: m_visitor->SetActive(true); break;
        case Do::Destroy: GetWorld().Destroy(*m_visitor); break;
        case Do::DisableZone: m_zone->SetEnabled(false); break;
        case Do::SetLayer: m_visitor->SetLayer(static_cast<int>(a.value)); break;
        case Do::MoveZoneTo:
            if (auto* body = m_zone->GetComponent<Rigidbody>()) {
                body->MovePosition({a.value, 0.5f, 0});
            } else {
                m_zone->GetTransform().SetPosition({a.value, 0.5f, 0});
            }
            break;
        }
    }

    BoxCollider* m_zone = nullptr;
    GameObject* m_visitor = nullptr;
    Collider* m_collider = nullptr;
    std::shared_ptr<std::vector<std::string>> m_zoneLines = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::string>> m_visitorLines = std::make_shared<std::vector<std::string>>();
};

TEST_P(TriggerSequences, ComeOutBalanced) {
    const TriggerCase& c = GetParam();
    Layers::SetCollision(8, 0, false);   // layer 8 never meets the zone's Default layer
    Build(c.visitor, c.kinematicZone);
    for (const Action& a : c.script) Run(a);
    EXPECT_EQ(TriggerLines(*m_zoneLines), c.zone);
    EXPECT_EQ(TriggerLines(*m_visitorLines), c.visitor2);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

const std::vector<std::string> kZoneInOut{"TriggerEnter:Visitor", "TriggerStay:Visitor", "TriggerExit:Visitor"};
const std::vector<std::string> kVisitorInOut{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"};
const std::vector<std::string> kZoneInOutIn{"TriggerEnter:Visitor", "TriggerStay:Visitor", "TriggerExit:Visitor",
                                            "TriggerEnter:Visitor", "TriggerStay:Visitor"};
const std::vector<std::string> kVisitorInOutIn{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone",
                                               "TriggerEnter:Zone", "TriggerStay:Zone"};
const std::vector<std::string> kVisitorIn{"TriggerEnter:Zone", "TriggerStay:Zone"};

const std::vector<Action> kInStayOut{{Do::Steps, 2}, {Do::MoveTo, 0}, {Do::Steps, 5}, {Do::MoveTo, 5}, {Do::Steps, 3}};

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSequences,
    ::testing::Values(
        TriggerCase{"kinematic_moves_in_stays_out", Visitor::KinematicBox, kInStayOut, kZoneInOut, kVisitorInOut},
        TriggerCase{"kinematic_move_position_in_and_out", Visitor::KinematicBox,
                    {{Do::MovePosition, 0}, {Do::Steps, 5}, {Do::MovePosition, 5}, {Do::Steps, 3}}, kZoneInOut,
                    kVisitorInOut},
        TriggerCase{"dynamic_body_teleported_in_and_out", Visitor::DynamicSphere, kInStayOut, kZoneInOut,
                    kVisitorInOut},
        TriggerCase{"static_collider_moved_in_and_out", Visitor::StaticBox, kInStayOut, kZoneInOut, kVisitorInOut},
        TriggerCase{"trigger_on_kinematic_meets_trigger", Visitor::KinematicTrigger, kInStayOut, kZoneInOut,
                    kVisitorInOut},
        // A kinematic volume (a swung weapon) reaches a body that has gone to sleep on the ground.
        TriggerCase{"kinematic_zone_sweeps_over_a_sleeping_dynamic_body", Visitor::RestingBox,
                    {{Do::Steps, 150}, {Do::MoveZoneTo, 5}, {Do::Steps, 3}, {Do::MoveZoneTo, -5}, {Do::Steps, 2}},
                    kZoneInOut, kVisitorInOut, true},
        TriggerCase{"moved_static_zone_over_a_sleeping_dynamic_body", Visitor::RestingBox,
                    {{Do::Steps, 150}, {Do::MoveZoneTo, 5}, {Do::Steps, 3}, {Do::MoveZoneTo, -5}, {Do::Steps, 2}},
                    kZoneInOut, kVisitorInOut},
        TriggerCase{"dynamic_falls_through_onto_the_ground", Visitor::FallingSphere, {{Do::Steps, 150}}, kZoneInOut,
                    kVisitorInOut},
        TriggerCase{"collider_disabled_inside", Visitor::KinematicBox,
                    {{Do::MoveTo, 0}, {Do::Steps, 3}, {Do::DisableCollider}, {Do::Steps, 3}}, kZoneInOut,
                    kVisitorInOut},
        TriggerCase{"collider_disabled_and_enabled_inside", Visitor::DynamicSphere,
                    {{Do::MoveTo, 0}, {Do::Steps, 3}, {Do::DisableCollider}, {Do::Steps, 2}, {Do::EnableCollider},
                     {Do::Steps, 3}},
                    kZoneInOutIn, kVisitorInOutIn},
        // The deactivated object's own components hear nothing while it is inactive.
        TriggerCase{"object_deactivated_and_reactivated_inside", Visitor::KinematicBox,
                    {{Do::MoveTo, 0}, {Do::Steps, 3}, {Do::Deactivate}, {Do::Steps, 2}, {Do::Activate}, {Do::Steps, 3}},
                    kZoneInOutIn, {"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerEnter:Zone", "TriggerStay:Zone"}},
        TriggerCase{"object_destroyed_inside", Visitor::DynamicSphere,
                    {{Do::MoveTo, 0}, {Do::Steps, 3}, {Do::Destroy}, {Do::Steps, 3}}, kZoneInOut, kVisitorInOut},
        TriggerCase{"zone_disabled_with_visitor_inside", Visitor::KinematicBox,
                    {{Do::MoveTo, 0}, {Do::Steps, 3}, {Do::DisableZone}, {Do::Steps, 3}}, kZoneInOut, kVisitorInOut},
        TriggerCase{"layer_that_never_meets_the_zone", Visitor::KinematicBox,
                    {{Do::SetLayer, 8}, {Do::MoveTo, 0}, {Do::Steps, 5}}, {}, {}},
        TriggerCase{"layer_changed_while_inside", Visitor::KinematicBox,
                    {{Do::MoveTo, 0}, {Do::Steps, 3}, {Do::SetLayer, 8}, {Do::Steps, 3}}, kZoneInOut,
                    kVisitorInOut}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- removal during dispatch

// Switches off every collider that enters its trigger, from inside the callback.
class Bouncer final : public Component {
public:
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

class ContactTest : public PhysicsTestWorld {};

TEST_F(ContactTest, ACallbackThatRemovesCollidersMidDispatchKeepsEveryCountBalanced) {
    BoxCollider& zone = StaticBox("Zone", {0, 0, 0}, Vector3(4), true);
    auto& zoneRecorder = zone.GetGameObject().AddComponent<ContactRecorder>();
    zone.GetGameObject().AddComponent<Bouncer>();
    std::vector<ContactRecorder*> visitors;
    for (int i = 0; i < 3; ++i) {
        GameObject& v = Place("V" + std::to_string(i), {static_cast<float>(i) - 1.f, 0, 0});
        v.AddComponent<Rigidbody>().SetUseGravity(false);
        v.AddComponent<SphereCollider>().SetRadius(0.3f);
        // Listens to the zone as well: hears the first enter, then the collider's removal.
        visitors.push_back(&v.AddComponent<ContactRecorder>());
    }
    Steps(3);
    EXPECT_EQ(zoneRecorder.m_enters, zoneRecorder.m_exits);
    EXPECT_GT(zoneRecorder.m_enters, 0);
    for (ContactRecorder* v : visitors) {
        EXPECT_EQ(v->m_enters, v->m_exits) << v->GetGameObject().Name();
        EXPECT_FALSE(v->GetComponent<SphereCollider>()->IsSimulated());
    }
}

// Static zones sleep like all static geometry; a body resting inside one still hears it every step, a zone placed
// around a sleeping body finds it, and both see it leave.
TEST_F(ContactTest, TriggerStaysGoOnWhileTheBodyInsideSleeps) {
    GroundMesh(20.f);
    BoxCollider& zone = StaticBox("Zone", {0, 0.5f, 0}, Vector3(2), true);
    auto& zoneRecorder = zone.GetGameObject().AddComponent<ContactRecorder>();
    Rigidbody& box = DynamicBox("Box", {0, 0.6f, 0}, Vector3(0.5f));
    ASSERT_TRUE(GetEngine().RunUntil([&] { return box.IsSleeping(); }, 300));
    const int stays = zoneRecorder.m_stays;
    Steps(20);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(zoneRecorder.m_stays, stays + 20);
    EXPECT_EQ(zoneRecorder.m_enters, 1);
    EXPECT_EQ(zoneRecorder.m_exits, 0);

    BoxCollider& late = StaticBox("Late", {0, 0.5f, 0}, Vector3(3), true);
    auto& lateRecorder = late.GetGameObject().AddComponent<ContactRecorder>();   // joins after the collider
    Steps(3);
    EXPECT_EQ(lateRecorder.m_enters, 1);
    EXPECT_GE(lateRecorder.m_stays, 1);

    box.SetPosition({8, 0.5f, 0});
    Steps(3);
    EXPECT_THAT(zoneRecorder.m_journal, ElementsAre("TriggerEnter:Box", "TriggerStay:Box", "TriggerExit:Box"));
    EXPECT_THAT(lateRecorder.m_journal, ElementsAre("TriggerEnter:Box", "TriggerStay:Box", "TriggerExit:Box"));
}

// ---------------------------------------------------------------- collisions

TEST_F(ContactTest, ADroppedBoxReportsItsLandingWithContactDataAndExitsWhenLifted) {
    MeshCollider& ground = GroundMesh(10.f);
    auto& groundRecorder = ground.GetGameObject().AddComponent<ContactRecorder>();
    Rigidbody& box = DynamicBox("Box", {0, 1.5f, 0}, Vector3(1), 2.f);
    auto& boxRecorder = box.GetGameObject().AddComponent<ContactRecorder>();

    Steps(60);
    EXPECT_THAT(boxRecorder.m_journal, ElementsAre("CollisionEnter:Ground", "CollisionStay:Ground"));
    EXPECT_THAT(groundRecorder.m_journal, ElementsAre("CollisionEnter:Box", "CollisionStay:Box"));
    // The box hears about the ground: normals point up at it, the ground came at it from below.
    const Collision& landing = boxRecorder.m_lastCollision;
    EXPECT_EQ(landing.collider, &ground);
    EXPECT_EQ(landing.rigidbody, nullptr);
    EXPECT_EQ(landing.thisCollider, box.GetComponent<BoxCollider>());
    ASSERT_FALSE(boxRecorder.m_lastContacts.empty());
    for (const ContactPoint& p : boxRecorder.m_lastContacts) {
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
        EXPECT_LE(p.separation, 0.02f);
    }
    EXPECT_NEAR(landing.relativeVelocity.y, std::sqrt(2.f * 9.81f * 1.f), 0.3f);   // fell 1 m before touching
    EXPECT_GT(landing.impulse.y, 0.f);
    EXPECT_EQ(groundRecorder.m_lastCollision.rigidbody, &box);
    ASSERT_FALSE(groundRecorder.m_lastContacts.empty());
    EXPECT_NEAR(groundRecorder.m_lastContacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_NEAR(groundRecorder.m_lastCollision.relativeVelocity.y, -landing.relativeVelocity.y, 1e-4f);

    box.SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(boxRecorder.m_journal.back(), "CollisionExit:Ground");
    EXPECT_EQ(groundRecorder.m_journal.back(), "CollisionExit:Box");
}

// ---------------------------------------------------------------- a pair that sleeps

// Keeps the points of the last stay it heard, as the ground sees them.
class StayProbe final : public Component {
public:
    void OnCollisionStay(const Collision& c) override {
        ++m_stays;
        m_points.assign(c.contacts.begin(), c.contacts.end());
        m_impulse = c.impulse;
    }
    void OnCollisionExit(const Collision&) override { ++m_exits; }
    int m_stays = 0, m_exits = 0;
    std::vector<ContactPoint> m_points;
    Vector3 m_impulse;
};

enum class SleeperDoes { Nothing, MovesAlong, WakesAndSlides, GroundMovesAway, LosesItsCollider, IsDestroyed };

struct SleepingPairCase {
    const char* name;
    SleeperDoes what;
    bool staysOn;      // the ground hears a stay every step after the change
    bool boxTravels;   // the box ends well away from where it slept
};

void PrintTo(const SleepingPairCase& c, std::ostream* os) { *os << c.name; }

class SleepingPairs : public PhysicsTestWorld, public ::testing::WithParamInterface<SleepingPairCase> {};

// Once box and ground both sleep, their contact is not read again from the simulation until something about
// the pair changes: then the points must follow the box, or the pair must end.
TEST_P(SleepingPairs, KeepTheirContactUntilSomethingChanges) {
    const SleepingPairCase& c = GetParam();
    MeshCollider& ground = GroundMesh(20.f);
    auto& probe = ground.GetGameObject().AddComponent<StayProbe>();
    Rigidbody& box = DynamicBox("Box", {0, 0.3f, 0}, Vector3(0.5f));
    ASSERT_TRUE(GetEngine().RunUntil([&] { return box.IsSleeping(); }, 400));
    Steps(5);
    ASSERT_FALSE(probe.m_points.empty());
    const std::vector<ContactPoint> asleep = probe.m_points;
    const Vector3 restingImpulse = probe.m_impulse;
    const int stays = probe.m_stays;

    switch (c.what) {
    case SleeperDoes::Nothing: break;
    case SleeperDoes::MovesAlong:
        box.GetTransform().SetPosition(box.GetTransform().Position() + Vector3(3, 0, 0));
        break;
    case SleeperDoes::WakesAndSlides: box.SetVelocity({4, 0, 0}); break;
    case SleeperDoes::GroundMovesAway: ground.GetTransform().SetPosition({0, -5, 0}); break;
    case SleeperDoes::LosesItsCollider: box.GetComponent<BoxCollider>()->SetEnabled(false); break;
    case SleeperDoes::IsDestroyed: GetWorld().Destroy(box.GetGameObject()); break;
    }
    Steps(20);
    if (!c.staysOn) {
        EXPECT_EQ(probe.m_exits, 1);
        EXPECT_LE(probe.m_stays, stays + 1);   // at most the step in which the change was made
        return;
    }
    EXPECT_EQ(probe.m_exits, 0);
    EXPECT_EQ(probe.m_stays, stays + 20);
    ASSERT_FALSE(probe.m_points.empty());
    const float boxX = box.GetTransform().Position().x;
    EXPECT_EQ(std::abs(boxX) > 0.5f, c.boxTravels) << boxX;
    float meanX = 0.f;
    for (const ContactPoint& p : probe.m_points) {
        meanX += p.point.x / static_cast<float>(probe.m_points.size());
        EXPECT_NEAR(p.normal.y, -1.f, 1e-3f);
    }
    EXPECT_NEAR(meanX, boxX, 0.15f);   // a box sliding to rest rocks a little
    if (c.what == SleeperDoes::Nothing) {
        EXPECT_TRUE(box.IsSleeping());
        ASSERT_EQ(probe.m_points.size(), asleep.size());
        for (size_t i = 0; i < asleep.size(); ++i) EXPECT_EQ(probe.m_points[i].point, asleep[i].point);
        EXPECT_EQ(probe.m_impulse, restingImpulse);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SleepingPairs,
    ::testing::Values(SleepingPairCase{"StaysGoOnUnchanged", SleeperDoes::Nothing, true, false},
                      SleepingPairCase{"AMoveRefreshesThePoints", SleeperDoes::MovesAlong, true, true},
                      SleepingPairCase{"AWakeUpRefreshesThePoints", SleeperDoes::WakesAndSlides, true, true},
                      SleepingPairCase{"TheGroundMovingAwayEndsIt", SleeperDoes::GroundMovesAway, false, false},
                      SleepingPairCase{"ADisabledColliderEndsIt", SleeperDoes::LosesItsCollider, false, false},
                      SleepingPairCase{"DestroyingTheBoxEndsIt", SleeperDoes::IsDestroyed, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// While both sleep, the box hears the same pair from its side (normals up, the impulse turned round), and a
// listener that joins a pair nobody heard before gets its points as well.
TEST_F(ContactTest, SleepingPairsGiveEachSideItsOwnPointsAndLateListenersTheirs) {
    GroundMesh(20.f);
    Rigidbody& heard = DynamicBox("Heard", {0, 0.3f, 0}, Vector3(0.5f));
    auto& boxProbe = heard.GetGameObject().AddComponent<StayProbe>();
    Rigidbody& unheard = DynamicBox("Unheard", {5, 0.3f, 0}, Vector3(0.5f));
    ASSERT_TRUE(GetEngine().RunUntil([&] { return heard.IsSleeping() && unheard.IsSleeping(); }, 400));
    Steps(40);   // long enough for the kept points to be moved about in their store
    ASSERT_FALSE(boxProbe.m_points.empty());
    for (const ContactPoint& p : boxProbe.m_points) EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
    EXPECT_GT(boxProbe.m_impulse.y, 0.f);

    auto& lateProbe = unheard.GetGameObject().AddComponent<StayProbe>();
    Steps(2);
    EXPECT_TRUE(unheard.IsSleeping());
    EXPECT_EQ(lateProbe.m_stays, 2);
    ASSERT_FALSE(lateProbe.m_points.empty());
    for (const ContactPoint& p : lateProbe.m_points) {
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
        EXPECT_NEAR(p.point.x, 5.f, 0.3f);
    }
}

// Listeners of only some hooks: each hears what it overrides, stays included for one that wants only those.
class StaysOnly final : public Component {
public:
    void OnTriggerStay(Collider&) override { ++m_stays; }
    void OnCollisionStay(const Collision& c) override { m_collisionStays += !c.contacts.empty(); }
    int m_stays = 0, m_collisionStays = 0;
};

class EntersAndExitsOnly final : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++m_enters; }
    void OnTriggerExit(Collider&) override { ++m_exits; }
    int m_enters = 0, m_exits = 0;
};

TEST_F(ContactTest, ComponentsHearTheHooksTheyOverride) {
    GroundMesh(20.f);
    BoxCollider& zone = StaticBox("Zone", {0, 0.5f, 0}, Vector3(2), true);
    auto& edges = zone.GetGameObject().AddComponent<EntersAndExitsOnly>();
    auto& zoneStays = zone.GetGameObject().AddComponent<StaysOnly>();
    Rigidbody& box = DynamicBox("Box", {0, 0.3f, 0}, Vector3(0.5f));
    auto& boxStays = box.GetGameObject().AddComponent<StaysOnly>();
    Steps(10);
    EXPECT_EQ(edges.m_enters, 1);
    EXPECT_EQ(zoneStays.m_stays, 9);       // every step after the enter
    EXPECT_EQ(boxStays.m_stays, 9);
    EXPECT_GT(boxStays.m_collisionStays, 0);   // on the ground, with its points
    box.SetPosition({8, 0.3f, 0});
    Steps(2);
    EXPECT_EQ(edges.m_exits, 1);
    EXPECT_EQ(zoneStays.m_stays, 9);
}

// Counts collisions with the "Ground" layer the way a ground checker does.
class GroundCounter final : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { count += c.gameObject->Layer() == layer; }
    void OnCollisionExit(const Collision& c) override { count -= c.gameObject->Layer() == layer; }
    int layer = 9;
    int count = 0;
};

TEST_F(ContactTest, GroundCountBalancesAcrossRampsBoxesAndRemovedGround) {
    Layers::SetName(9, "Ground");
    MeshCollider& floor = GroundMesh(10.f);
    floor.GetGameObject().SetLayer(9);
    BoxCollider& step = StaticBox("Step", {3, 0.25f, 0}, {2, 0.5f, 2});
    step.GetGameObject().SetLayer(9);
    StaticBox("Crate", {-3, 0.5f, 0}, Vector3(1));   // not ground

    std::vector<GroundCounter*> counters;
    for (float x : {-3.f, 0.f, 3.f}) {
        Rigidbody& body = DynamicBox("Body" + std::to_string(static_cast<int>(x)), {x, 2.f, 0.f}, Vector3(0.5f));
        counters.push_back(&body.GetGameObject().AddComponent<GroundCounter>());
    }
    Steps(100);
    EXPECT_EQ(counters[0]->count, 0);   // on the crate
    EXPECT_EQ(counters[1]->count, 1);   // on the floor
    EXPECT_EQ(counters[2]->count, 1);   // on the step

    step.SetEnabled(false);   // the body on it falls to the floor: one exit, one enter
    Steps(100);
    EXPECT_EQ(counters[2]->count, 1);
    floor.GetGameObject().SetActive(false);
    for (GroundCounter* c : counters) EXPECT_EQ(c->count, 0) << c->GetGameObject().Name();
}

TEST_F(ContactTest, KinematicAndStaticGeometryNeverCollideButTheBodyAboveHears) {
    GroundMesh(10.f);
    GameObject& lift = Place("Lift", {0, 0.5f, 0});
    auto& kinematic = lift.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    lift.AddComponent<BoxCollider>();
    auto& liftRecorder = lift.AddComponent<ContactRecorder>();

    // A child collider of a dynamic body: contacts reach both the child and the body's object.
    GameObject& cart = Place("Cart", {0, 2.f, 0});
    cart.AddComponent<Rigidbody>();
    GameObject& wheel = Place("Wheel", {0, 1.5f, 0}, &cart.GetTransform());
    wheel.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& cartRecorder = cart.AddComponent<ContactRecorder>();
    auto& wheelRecorder = wheel.AddComponent<ContactRecorder>();

    Steps(60);
    EXPECT_THAT(liftRecorder.m_journal, ElementsAre("CollisionEnter:Wheel", "CollisionStay:Wheel"));   // no Ground
    EXPECT_THAT(cartRecorder.m_journal, ElementsAre("CollisionEnter:Lift", "CollisionStay:Lift"));
    EXPECT_EQ(wheelRecorder.m_journal, cartRecorder.m_journal);
    EXPECT_EQ(cartRecorder.m_lastCollision.thisCollider, wheel.GetComponent<SphereCollider>());
    EXPECT_NEAR(wheel.GetTransform().Position().y, 1.5f, 0.03f);   // resting on the lift
}

}  // namespace
}  // namespace engine
