// Colliders of pooled objects leave and join all the time: their records, bodies and shapes are reused. What a
// reused one must not carry over from the collider that had it before.
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/physics/PhysicsTestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ColliderReuse : public PhysicsTestWorld {};

// ---------------------------------------------------------------- shapes

enum class Next { SameSize, OtherCentre, Bigger, Sphere, Scaled };

struct ShapeCase {
    const char* name;
    Next next;
    Vector3 extent;   // expected size of the new collider's world box (margins aside)
    Vector3 centre;   // and its centre, relative to its object
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ReusedShapes : public ColliderReuse, public ::testing::WithParamInterface<ShapeCase> {};

// A 1 m box leaves; the next collider joins where it can take the kept shape, or must not.
TEST_P(ReusedShapes, FitTheColliderThatTakesThem) {
    const ShapeCase& c = GetParam();
    BoxCollider& first = StaticBox("First", {0, 0, 0}, Vector3(1));
    Steps(1);
    first.SetEnabled(false);

    GameObject& object = Place("Next", {10, 0, 0});
    if (c.next == Next::Scaled) object.GetTransform().SetLocalScale(Vector3(3));
    Collider* next = nullptr;
    if (c.next == Next::Sphere) {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(0.5f);   // a sphere's "size" is 0.5: must not be taken for a box of that size
        next = &sphere;
    } else {
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(c.next == Next::Bigger ? Vector3(2) : Vector3(1));
        if (c.next == Next::OtherCentre) box.SetCenter({0, 2, 0});
        next = &box;
    }
    Steps(1);
    const Bounds bounds = next->WorldBounds();
    EXPECT_NEAR(bounds.Size().x, c.extent.x, 0.1f);
    EXPECT_NEAR(bounds.Size().y, c.extent.y, 0.1f);
    EXPECT_NEAR(bounds.center.x, 10.f + c.centre.x, 1e-3f);
    EXPECT_NEAR(bounds.center.y, c.centre.y, 1e-3f);

    // And it collides as that shape: a box dropped on it lands on its top.
    Rigidbody& box = DynamicBox("Dropped", {10, 6, 0}, Vector3(0.5f));
    Steps(120);
    EXPECT_NEAR(box.GetTransform().Position().y, c.centre.y + c.extent.y / 2 + 0.25f, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ReusedShapes,
    ::testing::Values(ShapeCase{"same_size", Next::SameSize, Vector3(1), {0, 0, 0}},
                      ShapeCase{"same_size_other_centre", Next::OtherCentre, Vector3(1), {0, 2, 0}},
                      ShapeCase{"bigger_box", Next::Bigger, Vector3(2), {0, 0, 0}},
                      ShapeCase{"sphere", Next::Sphere, Vector3(1), {0, 0, 0}},
                      ShapeCase{"same_box_on_a_scaled_object", Next::Scaled, Vector3(3), {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- contacts

// A collider that left while touching something gives its slot to the next one: the newcomer far away hears
// nothing of the old pair, and the old partner's counts balance.
TEST_F(ColliderReuse, AReusedSlotKeepsNoContactsOfTheColliderBefore) {
    GroundMesh(30.f);
    BoxCollider& zone = StaticBox("Zone", {0, 0.5f, 0}, Vector3(2), true);
    auto& zoneRecorder = zone.GetGameObject().AddComponent<ContactRecorder>();
    Rigidbody& old = DynamicBox("Old", {0, 0.3f, 0}, Vector3(0.5f));
    ASSERT_TRUE(GetEngine().RunUntil([&] { return old.IsSleeping(); }, 400));
    old.GetGameObject().SetActive(false);

    Rigidbody& fresh = DynamicBox("Fresh", {20, 0.3f, 0}, Vector3(0.5f));
    auto& freshRecorder = fresh.GetGameObject().AddComponent<ContactRecorder>();
    Steps(30);
    EXPECT_THAT(zoneRecorder.m_journal, ElementsAre("TriggerEnter:Old", "TriggerStay:Old", "TriggerExit:Old"));
    EXPECT_THAT(freshRecorder.m_journal, ElementsAre("CollisionEnter:Ground", "CollisionStay:Ground"));

    // Back inside the zone, it is a new visitor there.
    fresh.SetPosition({0, 0.3f, 0});
    Steps(3);
    EXPECT_THAT(zoneRecorder.m_journal, ElementsAre("TriggerEnter:Old", "TriggerStay:Old", "TriggerExit:Old",
                                                    "TriggerEnter:Fresh", "TriggerStay:Fresh"));
}

// Switches off another collider when it hears an exit, from inside the callback.
class ExitChain final : public Component {
public:
    void OnTriggerExit(Collider&) override {
        Collider* next = m_next.Get();   // the world's teardown may have taken it already
        if (next && next->IsSimulated()) next->SetEnabled(false);
    }
    Ref<Collider> m_next;
};

// Removing a collider delivers its exits at once; an exit callback that removes the next collider does so while
// the first one's exits are still going out. Everyone who heard an enter hears its exit, once.
TEST_F(ColliderReuse, CollidersRemovedInsideExitCallbacksStillBalanceEveryCount) {
    BoxCollider& zone = StaticBox("Zone", {0, 0, 0}, Vector3(6), true);
    auto& zoneRecorder = zone.GetGameObject().AddComponent<ContactRecorder>();
    std::vector<SphereCollider*> spheres;
    std::vector<ContactRecorder*> recorders;
    for (int i = 0; i < 4; ++i) {
        GameObject& v = Place("V" + std::to_string(i), {static_cast<float>(i) - 1.5f, 0, 0});
        v.AddComponent<Rigidbody>().SetUseGravity(false);
        spheres.push_back(&v.AddComponent<SphereCollider>());
        spheres.back()->SetRadius(0.3f);
        recorders.push_back(&v.AddComponent<ContactRecorder>());
    }
    for (int i = 0; i < 3; ++i) spheres[i]->GetGameObject().AddComponent<ExitChain>().m_next = spheres[i + 1];
    Steps(3);
    ASSERT_EQ(zoneRecorder.m_enters, 4);

    spheres[0]->SetEnabled(false);   // V0's exit removes V1, whose exit removes V2, and so on
    EXPECT_EQ(zoneRecorder.m_exits, 4);
    for (size_t i = 0; i < spheres.size(); ++i) {
        EXPECT_FALSE(spheres[i]->IsSimulated()) << i;
        EXPECT_EQ(recorders[i]->m_enters, 1) << i;
        EXPECT_EQ(recorders[i]->m_exits, 1) << i;
    }
    Steps(3);   // and nothing is owed afterwards
    EXPECT_EQ(zoneRecorder.m_exits, 4);
    for (size_t i = 0; i < spheres.size(); ++i) spheres[i]->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneRecorder.m_enters, 8);
}

// ---------------------------------------------------------------- allocation

// Hears everything, writes nothing down.
class Tally final : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++m_calls; }
    void OnTriggerStay(Collider&) override { ++m_calls; }
    void OnTriggerExit(Collider&) override { ++m_calls; }
    void OnCollisionEnter(const Collision&) override { ++m_calls; }
    void OnCollisionStay(const Collision&) override { ++m_calls; }
    void OnCollisionExit(const Collision&) override { ++m_calls; }
    int m_calls = 0;
};

// What a pool does to its objects: a body with a collider joins, lands beside others, and leaves again.
TEST_F(ColliderReuse, OnceWarmCollidersComingAndGoingTakeNothingFromTheHeap) {
    GroundMesh(30.f);
    BoxCollider& zone = StaticBox("Zone", {0, 0.5f, 0}, Vector3(8, 1, 8), true);
    auto& tally = zone.GetGameObject().AddComponent<Tally>();
    std::vector<GameObject*> pooled;
    for (int i = 0; i < 12; ++i) {
        Rigidbody& body = DynamicBox("Loot" + std::to_string(i), {(i % 4) * 0.6f - 1.f, 0.5f + (i / 4) * 0.6f, 0},
                                     Vector3(0.5f, 0.3f, 0.8f));
        pooled.push_back(&body.GetGameObject());
        body.GetGameObject().AddComponent<Tally>();
    }
    const auto cycle = [&] {
        for (GameObject* object : pooled) object->SetActive(false);
        Steps(2);
        for (GameObject* object : pooled) object->SetActive(true);
        Steps(20);
    };
    cycle();
    cycle();

    const uint64_t before = AllocationCount();
    const int calls = tally.m_calls;
    cycle();
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_GT(tally.m_calls, calls);
    EXPECT_TRUE(pooled.front()->GetComponent<BoxCollider>()->IsSimulated());
}

}  // namespace
}  // namespace engine
