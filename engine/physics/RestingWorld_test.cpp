#include "engine/physics/PhysicsTestWorld.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace engine {
namespace {

using Counts = std::map<std::string, int>;

// Counts every callback by kind and the other object's name ("TriggerStay:Zone"); may act once from inside its
// first collision stay.
class RestTally final : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", *c.collider); }
    void OnCollisionStay(const Collision& c) override {
        Note("CollisionStay", *c.collider);
        m_points += static_cast<int>(c.contacts.size());
        if (!m_onStay) return;
        const std::function<void()> act = std::move(m_onStay);
        m_onStay = nullptr;
        act();
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }

    Counts m_counts;
    int m_points = 0;   // contact points seen in stays
    std::function<void()> m_onStay;

private:
    void Note(const char* what, Collider& other) { ++m_counts[std::string(what) + ":" + other.GetGameObject().Name()]; }
};

enum class Disturb {
    Nothing,
    PushAOut,              // A is woken and slides out of the zone
    DropC,                 // a new box falls onto B
    TallyOfBOffAWhile,     // B's tally is switched off for the first steps, while a far box is added
    TallyJoinsB,           // a second tally is added to B
    AsStayDestroysB,       // from inside A's stay, in the first step
    AsStayDisablesZones,   // from inside A's stay, the zone's tally is switched off
    AsStayAddsToA,         // from inside A's stay, a second tally is added to A, after the first
    LateZoneSwitchedOn,    // a second zone around A and B, switched off until now, wakes nothing
};

struct RestCase {
    const char* name;
    Disturb what;
    Counts a, b, zone, ground;   // callbacks over the ten steps after the disturbance
    Counts joined = {};          // of the tally that joined or the late zone's, if any
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestingWorld : public PhysicsTestWorld, public ::testing::WithParamInterface<RestCase> {
protected:
    RestTally& Listen(Component& on) { return on.GetGameObject().AddComponent<RestTally>(); }
};

// Once everything sleeps, every step's contacts are the last step's. Whatever changes then (a body woken or added,
// a listener switched off or added, something removed from inside a stay) must be heard as if every step were
// read afresh.
TEST_P(RestingWorld, HearsEveryChangeAsIfEachStepWereReadAfresh) {
    const RestCase& c = GetParam();
    RestTally& ground = Listen(GroundMesh(20.f));
    RestTally& zone = Listen(StaticBox("Zone", {0, 0.5f, 0}, {3, 1, 3}, true));
    Rigidbody& a = DynamicBox("A", {-1, 0.3f, 0}, Vector3(0.5f));
    Rigidbody& b = DynamicBox("B", {1, 0.3f, 0}, Vector3(0.5f));
    RestTally& tallyA = Listen(a);
    RestTally& tallyB = Listen(b);
    BoxCollider& late = StaticBox("Late", {0, 0.5f, 0}, {4, 1, 4}, true);
    late.SetEnabled(false);
    RestTally& lateTally = Listen(late);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return a.IsSleeping() && b.IsSleeping(); }, 400));
    Steps(5);   // a few steps with nothing going on
    for (RestTally* t : {&ground, &zone, &tallyA, &tallyB}) {
        t->m_counts.clear();
        t->m_points = 0;
    }

    RestTally* joined = nullptr;
    constexpr int kSteps = 10;
    switch (c.what) {
    case Disturb::Nothing: break;
    case Disturb::PushAOut: a.SetVelocity({-12, 0, 0}); break;
    case Disturb::DropC: DynamicBox("C", {1, 0.85f, 0}, Vector3(0.5f)); break;
    case Disturb::TallyOfBOffAWhile:
        tallyB.SetEnabled(false);
        StaticBox("Far", {10, 0.5f, 0}, Vector3(1));   // the world's stays are gathered again meanwhile
        Steps(4);
        tallyB.SetEnabled(true);
        break;
    case Disturb::TallyJoinsB: joined = &Listen(b); break;
    case Disturb::AsStayDestroysB: tallyA.m_onStay = [&] { GetWorld().DestroyImmediate(b.GetGameObject()); }; break;
    case Disturb::AsStayDisablesZones: tallyA.m_onStay = [&] { zone.SetEnabled(false); }; break;
    case Disturb::AsStayAddsToA: tallyA.m_onStay = [&] { joined = &Listen(a); }; break;
    case Disturb::LateZoneSwitchedOn:
        late.SetEnabled(true);
        joined = &lateTally;
        break;
    }
    Steps(c.what == Disturb::TallyOfBOffAWhile ? kSteps - 4 : kSteps);

    EXPECT_EQ(tallyA.m_counts, c.a) << "A";
    EXPECT_EQ(zone.m_counts, c.zone) << "zone";
    EXPECT_EQ(ground.m_counts, c.ground) << "ground";
    if (c.what != Disturb::AsStayDestroysB) {
        EXPECT_EQ(tallyB.m_counts, c.b) << "B";
    }
    if (joined) {
        EXPECT_EQ(joined->m_counts, c.joined) << "joined";
    }
    // Stays carry their points whichever way they were delivered.
    if (c.a.contains("CollisionStay:Ground")) {
        EXPECT_GE(tallyA.m_points, 4 * c.a.at("CollisionStay:Ground"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RestingWorld,
    ::testing::Values(
        RestCase{"nothing_happens", Disturb::Nothing,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"TriggerStay:A", 10}, {"TriggerStay:B", 10}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}}},
        RestCase{"a_woken_body_slides_out", Disturb::PushAOut,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 4}, {"TriggerExit:Zone", 1}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"TriggerStay:A", 4}, {"TriggerExit:A", 1}, {"TriggerStay:B", 10}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}}},
        RestCase{"a_new_body_lands_on_a_sleeper", Disturb::DropC,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}, {"CollisionEnter:C", 1},
                  {"CollisionStay:C", 2}},
                 {{"TriggerStay:A", 10}, {"TriggerStay:B", 10}, {"TriggerEnter:C", 1}, {"TriggerStay:C", 9}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}}},
        RestCase{"a_listener_switched_off_a_while", Disturb::TallyOfBOffAWhile,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"CollisionStay:Ground", 6}, {"TriggerStay:Zone", 6}},
                 {{"TriggerStay:A", 10}, {"TriggerStay:B", 10}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}}},
        RestCase{"a_listener_joins", Disturb::TallyJoinsB,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"TriggerStay:A", 10}, {"TriggerStay:B", 10}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}}},
        RestCase{"a_stay_destroys_another_sleeper", Disturb::AsStayDestroysB,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {},
                 {{"TriggerStay:A", 10}, {"TriggerExit:B", 1}},
                 {{"CollisionStay:A", 10}, {"CollisionExit:B", 1}}},
        RestCase{"a_stay_switches_off_a_later_listener", Disturb::AsStayDisablesZones,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}}},
        RestCase{"a_stay_adds_a_listener_beside_itself", Disturb::AsStayAddsToA,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}},
                 {{"TriggerStay:A", 10}, {"TriggerStay:B", 10}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}}},
        RestCase{"a_zone_switched_on_around_sleepers", Disturb::LateZoneSwitchedOn,
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}, {"TriggerEnter:Late", 1},
                  {"TriggerStay:Late", 9}},
                 {{"CollisionStay:Ground", 10}, {"TriggerStay:Zone", 10}, {"TriggerEnter:Late", 1},
                  {"TriggerStay:Late", 9}},
                 {{"TriggerStay:A", 10}, {"TriggerStay:B", 10}},
                 {{"CollisionStay:A", 10}, {"CollisionStay:B", 10}},
                 {{"TriggerEnter:A", 1}, {"TriggerStay:A", 9}, {"TriggerEnter:B", 1}, {"TriggerStay:B", 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
