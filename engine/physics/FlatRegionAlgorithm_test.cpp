// Bodies on a flat ground mesh meet its plane directly over the inside (FlatRegionAlgorithm.cpp). Each case drops
// the same body on two grounds with the same pose: the flat square, and its twin with one more triangle far
// off the square, which makes the mesh no flat region, so every contact there comes from the triangles. The two
// must end alike.
#include "engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

enum class Body { Box, Sphere, LyingCapsule, TwoBoxes };

struct GroundCase {
    const char* name;
    Body body;
    Vector3 start;                // in the ground's space
    Vector3 startEuler;           // degrees
    float restHeight;             // above the ground's plane at the end; NaN: falls past the ground
    Quaternion groundRotation = Quaternion(1.f, 0.f, 0.f, 0.f);
    Vector3 groundScale = Vector3(1.f);
    bool gravity = true;
    Vector3 push = Vector3(0.f);  // starting velocity, ground space
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

constexpr float kFalls = NAN;

class FlatGround : public PhysicsTestWorld, public ::testing::WithParamInterface<GroundCase> {
protected:
    // A 20 m square, two triangles, on the ground's XZ plane; the twin adds a raised triangle 15 m off it.
    GameObject& Ground(const std::string& name, const Vector3& position, bool triangles) {
        const GroundCase& c = GetParam();
        GameObject& ground = Place(name, position);
        ground.GetTransform().SetRotation(c.groundRotation);
        ground.GetTransform().SetLocalScale(c.groundScale);
        std::vector<Vector3> vertices{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
        if (triangles) {
            vertices.insert(vertices.end(), {{25, 1, 25}, {26, 1, 25}, {25, 1, 26}});
            indices.insert(indices.end(), {4, 6, 5});
        }
        ground.AddComponent<MeshCollider>().SetMesh(vertices, indices);
        return ground;
    }

    Rigidbody& Drop(const GameObject& ground, const std::string& name) {
        const GroundCase& c = GetParam();
        const Transform& g = ground.GetTransform();
        GameObject& object = Place(name, g.Position() + g.Rotation() * c.start);
        object.GetTransform().SetRotation(g.Rotation() * Euler(c.startEuler));
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(c.gravity);
        switch (c.body) {
        case Body::Box: object.AddComponent<BoxCollider>().SetSize(Vector3(0.5f)); break;
        case Body::Sphere: object.AddComponent<SphereCollider>().SetRadius(0.3f); break;
        case Body::LyingCapsule: {
            auto& capsule = object.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.2f);
            capsule.SetHeight(1.2f);
            capsule.SetDirection(CapsuleDirection::X);
            break;
        }
        case Body::TwoBoxes:
            for (const float x : {-0.4f, 0.4f}) {
                GameObject& part = Place(name + "Part", object.GetTransform().Position(), &object.GetTransform());
                part.GetTransform().SetLocalPosition({x, 0, 0});
                part.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
            }
            break;
        }
        body.SetVelocity(g.Rotation() * c.push);
        return body;
    }

    static Vector3 InGround(const GameObject& ground, const Vector3& world) {
        const Transform& g = ground.GetTransform();
        return glm::inverse(g.Rotation()) * (world - g.Position());
    }
};

TEST_P(FlatGround, EndsAsOnItsTriangles) {
    const GroundCase& c = GetParam();
    GameObject& flat = Ground("Flat", {0, 0, 0}, false);
    GameObject& stepped = Ground("Stepped", {200, 0, 0}, true);
    Rigidbody& onFlat = Drop(flat, "OnFlat");
    Rigidbody& onTriangles = Drop(stepped, "OnTriangles");
    Steps(150);

    const Vector3 a = InGround(flat, onFlat.GetGameObject().GetTransform().Position());
    const Vector3 b = InGround(stepped, onTriangles.GetGameObject().GetTransform().Position());
    if (std::isnan(c.restHeight)) {
        EXPECT_LT(a.y, -1.f);
        EXPECT_LT(b.y, -1.f);
        return;
    }
    EXPECT_NEAR(a.y, c.restHeight, 0.02f);
    EXPECT_NEAR(b.y, c.restHeight, 0.02f);
    // Where a box lands and rocks to rest differs by centimetres: triangle contacts come one point per step.
    EXPECT_NEAR(a.x, b.x, 0.1f);
    EXPECT_NEAR(a.z, b.z, 0.1f);
    EXPECT_LT(Magnitude(onFlat.Velocity()), 0.05f);
    EXPECT_LT(Magnitude(onTriangles.Velocity()), 0.05f);
}

const Quaternion kTilted = AngleAxis(10.f, {0, 0, 1});

INSTANTIATE_TEST_SUITE_P(
    Physics, FlatGround,
    ::testing::Values(
        GroundCase{"box_lands_flat", Body::Box, {1, 1, 2}, {0, 0, 0}, 0.25f},
        GroundCase{"tumbling_box_lands_on_a_face", Body::Box, {-3, 1.5f, 2}, {35, 40, 25}, 0.25f},
        GroundCase{"sphere_rests_on_its_radius", Body::Sphere, {2, 1, -4}, {0, 0, 0}, 0.3f},
        GroundCase{"lying_capsule_rests_on_its_radius", Body::LyingCapsule, {0, 1, 0}, {0, 30, 0}, 0.2f},
        GroundCase{"body_of_two_boxes_rests", Body::TwoBoxes, {3, 1, 3}, {0, 10, 0}, 0.25f},
        GroundCase{"box_mostly_inside_the_rim_stays", Body::Box, {9.85f, 0.5f, 0}, {0, 0, 0}, 0.25f},
        GroundCase{"box_mostly_past_the_rim_tips_off", Body::Box, {10.15f, 0.5f, 0}, {0, 0, 0}, kFalls},
        GroundCase{"box_sliding_off_the_rim_falls", Body::Box, {8, 0.3f, 0}, {0, 0, 0}, kFalls,
                   Quaternion(1.f, 0.f, 0.f, 0.f), Vector3(1.f), true, {6, 0, 0}},
        GroundCase{"box_rests_on_a_scaled_ground_past_its_unscaled_rim", Body::Box, {15, 0.5f, -12}, {0, 0, 0},
                   0.25f, Quaternion(1.f, 0.f, 0.f, 0.f), Vector3(2.f, 1.f, 2.f)},
        GroundCase{"box_holds_on_a_tilted_ground", Body::Box, {0, 0.3f, 0}, {0, 0, 0}, 0.25f, kTilted},
        // Mostly below the plane, it is pushed out below, as the triangles do.
        GroundCase{"box_mostly_below_is_pushed_down", Body::Box, {0, -0.15f, 0}, {0, 0, 0}, kFalls,
                   Quaternion(1.f, 0.f, 0.f, 0.f), Vector3(1.f), true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
