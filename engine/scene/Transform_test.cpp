#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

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
    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 2, 3});
    c.SetParent(&b, false);
    ExpectNear(c.Position(), c.LocalPosition());
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform& root = Create("root").GetTransform();
    Transform& x = Create("x", &root).GetTransform();
    Transform& y = Create("y", &root).GetTransform();
    Transform& z = Create("z", &root).GetTransform();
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
    root.ClearChanged();
    child.ClearChanged();
    root.Translate({1, 0, 0});
    EXPECT_TRUE(child.HasChanged());
    ExpectNear(child.Position(), {1, 0, 0});
}

}  // namespace
}  // namespace engine
