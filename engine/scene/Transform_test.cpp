/*
 * Checks the transform tree against poses worked out by hand or multiplied up afresh. The plain
 * tests cover parent-to-child composition, reparenting, sibling order, the changed flag and the
 * world's list of moved objects. The WorldCache suite fills the caches, applies one change above a
 * child and compares the cached results with a fresh product of the local values. A new way to
 * alter a world pose belongs in its list of cases.
 */
#include "engine/testing/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {
namespace {

// Compares each axis with an absolute tolerance, since composed matrices carry float rounding.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public TestWorld {};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    Transform& parent = Create("parent").GetTransform();
    Transform& child = Create("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Euler(0, 90, 0));   // +Z turns to +X (left-handed, Y up)
    parent.SetLocalScale(Vector3(2));
    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10,
    // which gives 12 on X.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
    Transform& a = Create("a").GetTransform();
    Transform& b = Create("b").GetTransform();
    Transform& c = Create("c").GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetRotation(Euler(0, 45, 0));
    c.SetPosition({1, 2, 3});
    // a is moved and turned, so c's local values have to change for its world position to stay at
    // (1, 2, 3).
    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 2, 3});
    c.SetParent(&b, false);
    // b still has its default pose at the origin, so c's kept local position is also its world
    // position.
    ExpectNear(c.Position(), c.LocalPosition());
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform& root = Create("root").GetTransform();
    Transform& x = Create("x", &root).GetTransform();
    Transform& y = Create("y", &root).GetTransform();
    Transform& z = Create("z", &root).GetTransform();
    // The order goes from x, y, z to z, x, y, and after x.SetAsLastSibling to z, y, x.
    z.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &z);
    EXPECT_EQ(x.SiblingIndex(), 1);
    x.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(2), &x);
    EXPECT_EQ(y.SiblingIndex(), 1);
}

TEST_F(TransformTest, MovingAParentMarksTheSubtreeChanged) {
    Transform& root = Create("root").GetTransform();
    Transform& child = Create("child", &root).GetTransform();
    // New transforms start out as changed, so both flags are cleared to make sure that Translate
    // is what sets the child's.
    root.ClearChanged();
    child.ClearChanged();
    root.Translate({1, 0, 0});
    EXPECT_TRUE(child.HasChanged());
    ExpectNear(child.Position(), {1, 0, 0});
}

// World values are cached: every way a transform's world pose can change must reach the cache of the transform
// and of everything below it.
struct CacheCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list cannot capture. The child is not
    // passed, as each change has to reach it from above.
    void (*change)(Transform& grandparent, Transform& parent, Transform& other);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class WorldCache : public TestWorld, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(WorldCache, FollowsEveryChangeAbove) {
    Transform& grandparent = Create("grandparent").GetTransform();
    Transform& parent = Create("parent", &grandparent).GetTransform();
    Transform& child = Create("child", &parent).GetTransform();
    Transform& other = Create("other").GetTransform();
    grandparent.SetPosition({1, 0, 0});
    parent.SetLocalPosition({0, 2, 0});
    parent.SetLocalRotation(Euler(0, 30, 0));
    child.SetLocalPosition({0, 0, 3});
    other.SetPositionAndRotation({-4, 1, 0}, Euler(10, 0, 0));
    // Read everything once, so every cache is filled before the change.
    (void)child.Rotation();
    (void)child.WorldToLocalMatrix();

    // Applied with the caches full, so a setter that failed to mark the subtree dirty would leave
    // old values for the checks below.
    GetParam().change(grandparent, parent, other);

    // What the cached values must agree with: the local values multiplied up the chain afresh.
    Matrix4 world(1.f);
    Quaternion rotation(1.f, 0.f, 0.f, 0.f);
    std::vector<const Transform*> chain;
    // Inserted at the front, so the chain runs from the root down to the child, the order in which
    // the matrices multiply.
    for (const Transform* t = &child; t; t = t->Parent()) chain.insert(chain.begin(), t);
    for (const Transform* t : chain) {
        world = world * glm::translate(Matrix4(1.f), t->LocalPosition()) * glm::toMat4(t->LocalRotation()) *
                glm::scale(Matrix4(1.f), t->LocalScale());
        rotation = glm::normalize(rotation * t->LocalRotation());
    }
    ExpectNear(child.Position(), Vector3(world[3]));
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(child.Rotation(), rotation)), 1.f, 1e-5f);
    // (1, 2, 3) goes to world space through the fresh matrix and must come back through the cached
    // inverse.
    ExpectNear(child.InverseTransformPoint(Vector3(world * Vector4(1, 2, 3, 1))), {1, 2, 3});
    ExpectNear(child.Forward(), rotation * Vector3(0, 0, 1));
}

// The last argument turns each case's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Transform, WorldCache,
    ::testing::Values(
        CacheCase{"grandparent_moves", [](Transform& g, Transform&, Transform&) { g.SetPosition({5, 5, 5}); }},
        CacheCase{"grandparent_turns", [](Transform& g, Transform&, Transform&) { g.SetRotation(Euler(0, 0, 45)); }},
        CacheCase{"parent_scales", [](Transform&, Transform& p, Transform&) { p.SetLocalScale({2, 1, 3}); }},
        CacheCase{"parent_reparented_keeping_its_pose",
                  [](Transform&, Transform& p, Transform& o) { p.SetParent(&o, true); }},
        CacheCase{"parent_reparented_keeping_its_local_values",
                  [](Transform&, Transform& p, Transform& o) { p.SetParent(&o, false); }},
        CacheCase{"parent_made_a_root", [](Transform&, Transform& p, Transform&) { p.SetParent(nullptr, false); }},
        CacheCase{"parent_looks_at_a_point", [](Transform&, Transform& p, Transform&) { p.LookAt({9, -3, 2}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A watched transform puts its object on the world's moved list once per look, and so does everything below it.
TEST_F(TransformTest, WatchedMovesAreListedOnceAndDestroyedObjectsAreSkipped) {
    GameObject& root = Create("root");
    GameObject& child = Create("child", &root.GetTransform());
    GameObject& quiet = Create("quiet");
    GameObject& doomed = Create("doomed");
    for (GameObject* o : {&child, &quiet, &doomed}) o->GetTransform().AddMoveWatcher();
    // Returns the names listed since the last call. Taking them empties the list, so each call
    // starts a new round.
    const auto taken = [&] {
        std::vector<std::string> names;
        GetWorld().TakeMoved([&](GameObject& o) { names.push_back(o.Name()); });
        return names;
    };
    taken();   // whatever set-up listed

    // Two moves of the unwatched root reach the watched child twice, yet it is listed once.
    root.GetTransform().Translate({1, 0, 0});
    root.GetTransform().Translate({1, 0, 0});
    doomed.GetTransform().SetLocalScale(Vector3(2));
    // doomed is already on the list when it is destroyed, so TakeMoved has to skip an entry whose
    // object is gone.
    GetWorld().DestroyImmediate(doomed);
    EXPECT_EQ(taken(), std::vector<std::string>{"child"});   // root is not watched; quiet did not move
    EXPECT_TRUE(taken().empty());

    quiet.SetLayer(3);   // physics filters by layer, so a layer change counts as a change
    child.GetTransform().SetLocalRotation(Euler(0, 90, 0));
    // The names come in the order of the first change: quiet's layer, then child's rotation.
    EXPECT_EQ(taken(), (std::vector<std::string>{"quiet", "child"}));

    // child had one watcher, so its count drops to zero and the next move is not listed.
    child.GetTransform().RemoveMoveWatcher();
    child.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(taken().empty());
}

}  // namespace
}  // namespace engine
