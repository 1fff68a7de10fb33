/*
 * Builds one fixed scene per test and checks what rays, sweeps and overlap queries report from it.
 * Each table row runs a query and turns the hits into short strings, which are compared in order
 * with the expected list, so a row checks which colliders are found, their sequence and, for
 * casts, the distance to one decimal. A separate test moves a box to show when queries notice it,
 * then tells refused arguments, which log an error, from empty queries, which do not.
 */
#include "engine/physics/PhysicsTestWorld.h"

#include <gmock/gmock.h>

#include <functional>

namespace engine {
namespace {

// "Name@distance" per hit, distances to 0.1 m.
std::vector<std::string> Describe(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) {
        // One decimal hides float noise in the comparison. The collider is dereferenced here, so a
        // hit must carry one.
        out.push_back(h.collider->GetGameObject().Name() + fmt::format("@{:.1f}", h.distance));
    }
    return out;
}

// Overlaps have no distance, so the names stand alone, in the order the query gave them.
std::vector<std::string> Describe(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->GetGameObject().Name());
    return out;
}

// A miss becomes an empty list without reading h, so a row that expects {} passes when nothing is
// hit.
std::vector<std::string> One(bool hit, const RaycastHit& h) {
    return hit ? Describe(std::vector<RaycastHit>{h}) : std::vector<std::string>{};
}

// Bit n stands for layer n. The 9 and 10 here must match the SetLayer calls in the fixture's
// constructor.
constexpr uint32_t kGround = 1u << 9;
constexpr uint32_t kEnemy = 1u << 10;
constexpr uint32_t kDefault = 1u << 0;

struct QueryCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::function<std::vector<std::string>(const PhysicsSystem&)> run;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// Along the X axis at y = 0.5: a trigger T at x = 2, a box I on "Ignore Raycast" at 3.5, a box A at 5, an enemy
// box B at 10; every box 1 m. The ground is on layer 9; a kinematic cart at z = 6 carries a flag on a child.
class Queries : public PhysicsTestWorld, public ::testing::WithParamInterface<QueryCase> {
protected:
    Queries() {
        GroundMesh(30.f).GetGameObject().SetLayer(9);
        StaticBox("T", {2, 0.5f, 0}, Vector3(1), true);
        StaticBox("I", {3.5f, 0.5f, 0}, Vector3(1)).GetGameObject().SetLayer(2);
        StaticBox("A", {5, 0.5f, 0}, Vector3(1));
        StaticBox("B", {10, 0.5f, 0}, Vector3(1)).GetGameObject().SetLayer(10);
        GameObject& cart = Place("Cart", {0, 0.5f, 6});
        // Kinematic, so gravity does not pull the cart down during the step and the flag stays at
        // y = 2.5.
        cart.AddComponent<Rigidbody>().SetKinematic(true);
        cart.AddComponent<BoxCollider>();
        Place("Flag", {0, 2.5f, 6}, &cart.GetTransform()).AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
        // Queries see colliders where the last step or sync left them, so the scene is stepped
        // once before a row runs.
        Steps(1);
    }
};

TEST_P(Queries, FindWhatTheMaskAndTriggerChoiceAllow) {
    EXPECT_EQ(GetParam().run(Physics()), GetParam().expected);
    // A valid query must log no error, even when it finds nothing.
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

// Starts at x = 0 and runs through the box centres, so a 1 m box is hit at its centre's x minus
// 0.5.
const Ray kAlongX({0, 0.5f, 0}, {1, 0, 0});

INSTANTIATE_TEST_SUITE_P(
    Physics, Queries,
    ::testing::Values(
        QueryCase{"ray_hits_the_nearest_trigger_by_default",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      const bool hit = p.Raycast(kAlongX, 100.f, &h);
                      return One(hit, h);
                  },
                  {"T@1.5"}},
        QueryCase{"ray_ignoring_triggers_passes_ignore_raycast",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      const bool hit = p.Raycast(kAlongX, 100.f, &h, kDefaultRaycastLayers, QueryTriggers::Ignore);
                      return One(hit, h);
                  },
                  {"A@4.5"}},
        QueryCase{"ray_on_all_layers_hits_ignore_raycast",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      const bool hit = p.Raycast(kAlongX, 100.f, &h, kAllLayers, QueryTriggers::Ignore);
                      return One(hit, h);
                  },
                  {"I@3.0"}},
        QueryCase{"ray_masked_to_enemies",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      const bool hit = p.Raycast(kAlongX, 100.f, &h, kEnemy);
                      return One(hit, h);
                  },
                  {"B@9.5"}},
        QueryCase{"ray_shorter_than_the_first_box",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      // The 4 m end short of A's face at 4.5, and the two nearer boxes are
                      // filtered out.
                      const bool hit = p.Raycast(kAlongX, 4.f, &h, kDefaultRaycastLayers, QueryTriggers::Ignore);
                      return One(hit, h);
                  },
                  {}},
        QueryCase{"ray_all_comes_nearest_first",
                  [](const PhysicsSystem& p) {
                      std::vector<RaycastHit> hits;
                      p.RaycastAll(kAlongX, 100.f, hits, kDefaultRaycastLayers, QueryTriggers::Collide);
                      return Describe(hits);
                  },
                  {"T@1.5", "A@4.5", "B@9.5"}},
        QueryCase{"ray_down_finds_the_ground_only_on_its_layer",
                  [](const PhysicsSystem& p) {
                      std::vector<RaycastHit> hits;
                      RaycastHit h;
                      // x = 7, z = 2 is clear of the boxes, so this cast, masked to everything but
                      // the ground, must add nothing. A wrong hit would show as an extra entry
                      // before the ground's.
                      if (p.Raycast(Ray({7, 5, 2}, {0, -1, 0}), 10.f, &h, ~kGround)) hits.push_back(h);
                      if (p.Raycast(Ray({7, 5, 2}, {0, -1, 0}), 10.f, &h, kGround)) hits.push_back(h);
                      return Describe(hits);
                  },
                  {"Ground@5.0"}},
        QueryCase{"ray_starting_inside_a_box_does_not_report_it",
                  [](const PhysicsSystem& p) {
                      std::vector<RaycastHit> hits;
                      // The ray starts at A's centre; the next face is B's, at 9.5 - 5 = 4.5.
                      p.RaycastAll(Ray({5, 0.5f, 0}, {1, 0, 0}), 100.f, hits);
                      return Describe(hits);
                  },
                  {"B@4.5"}},
        QueryCase{"sphere_cast_grazes_the_box_top",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      const bool hit = p.SphereCast({0, 1.2f, 0}, 0.3f, {1, 0, 0}, 100.f, &h, kDefaultRaycastLayers,
                                                    QueryTriggers::Ignore);
                      return One(hit, h);
                  },
                  {"A@4.3"}},   // the sphere meets the top edge: 4.5 - sqrt(0.3² - 0.2²)
        QueryCase{"sphere_cast_all_reports_what_it_starts_in_at_zero",
                  [](const PhysicsSystem& p) {
                      std::vector<RaycastHit> hits;
                      // The start lies inside I, which comes back at 0. The others are measured to
                      // the sphere's surface: A at 4.5 - 3.5 - 0.2 = 0.8, B at 9.5 - 3.5 - 0.2 =
                      // 5.8.
                      p.SphereCastAll({3.5f, 0.5f, 0}, 0.2f, {1, 0, 0}, 10.f, hits, kAllLayers, QueryTriggers::Ignore);
                      return Describe(hits);
                  },
                  {"I@0.0", "A@0.8", "B@5.8"}},
        QueryCase{"sphere_cast_does_not_report_what_it_starts_in",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      const bool hit =
                          p.SphereCast({3.5f, 0.5f, 0}, 0.2f, {1, 0, 0}, 10.f, &h, kAllLayers, QueryTriggers::Ignore);
                      return One(hit, h);
                  },
                  {"A@0.8"}},
        QueryCase{"capsule_cast_all_along_the_row",
                  [](const PhysicsSystem& p) {
                      std::vector<RaycastHit> hits;
                      // The radius shortens each distance by 0.2: 4.5 becomes 4.3. The lowest
                      // point is at y = 0.1, so the sweep clears the ground.
                      p.CapsuleCastAll({0, 0.3f, 0}, {0, 0.8f, 0}, 0.2f, {1, 0, 0}, 20.f, hits,
                                       kDefaultRaycastLayers, QueryTriggers::Ignore);
                      return Describe(hits);
                  },
                  {"A@4.3", "B@9.3"}},
        QueryCase{"ray_hits_the_child_collider_of_a_body",
                  [](const PhysicsSystem& p) {
                      RaycastHit h;
                      // Passes above the cart's own box. The flag's near face is at 6 - 0.25 =
                      // 5.75, printed as 5.8.
                      const bool hit = p.Raycast(Ray({0, 2.5f, 0}, {0, 0, 1}), 100.f, &h);
                      return One(hit, h);
                  },
                  {"Flag@5.8"}},
        QueryCase{"overlap_sphere_on_a_box_top",
                  [](const PhysicsSystem& p) {
                      std::vector<Collider*> out;
                      // The sphere reaches down to y = 0.7, below A's top at 1.0 but well above
                      // the ground.
                      p.OverlapSphere({5, 1.2f, 0}, 0.5f, out);
                      return Describe(out);
                  },
                  {"A"}},
        QueryCase{"overlap_sphere_masked_away",
                  [](const PhysicsSystem& p) {
                      std::vector<Collider*> out;
                      // The sphere sits inside B, so the mask alone keeps the result empty: B is
                      // on layer 10 and kDefault holds layer 0.
                      p.OverlapSphere({10, 0.5f, 0}, 0.3f, out, kDefault);
                      return Describe(out);
                  },
                  {}},
        QueryCase{"overlap_box_skips_triggers_when_told",
                  [](const PhysicsSystem& p) {
                      std::vector<Collider*> out, all;
                      p.OverlapBox({2, 0.5f, 0}, Vector3(0.4f), Quaternion(), out, kAllLayers, QueryTriggers::Ignore);
                      p.OverlapBox({2, 0.5f, 0}, Vector3(0.4f), Quaternion(), all, kAllLayers, QueryTriggers::Collide);
                      std::vector<std::string> names = Describe(out);
                      // The bar separates the two results in one list: nothing before it with
                      // triggers ignored, T after it with triggers included.
                      names.push_back("|");
                      for (const std::string& n : Describe(all)) names.push_back(n);
                      return names;
                  },
                  {"|", "T"}},
        QueryCase{"overlap_box_turned_reaches_two_boxes",
                  [](const PhysicsSystem& p) {
                      // x = 4.25 is the middle of the gap between I, which ends at 4.0, and A,
                      // which starts at 4.5. Unturned, 0.2 to either side touches neither, so
                      // finding both shows that the rotation is applied.
                      std::vector<Collider*> out;
                      // 4 m long along X once turned 90 degrees about Y from its length along Z.
                      p.OverlapBox({4.25f, 0.5f, 0}, {0.2f, 0.2f, 1.5f}, AngleAxis(90.f, Vectors::Up), out,
                                   kAllLayers, QueryTriggers::Ignore);
                      return Describe(out);
                  },
                  {"I", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

class QueryTest : public PhysicsTestWorld {};

TEST_F(QueryTest, QueriesSeeMovesAfterSyncTransformsAndRefuseBadArguments) {
    BoxCollider& box = StaticBox("Box", {0, 0, 0}, Vector3(1));
    Steps(1);
    box.GetTransform().SetPosition({0, 0, 10});
    const Ray ray({0, 0, -5}, {0, 0, 1});
    EXPECT_TRUE(Physics().Raycast(ray, 20.f));   // still where the last step saw it
    Physics().SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(ray, 20.f, &hit));
    // The old and the new place are both within the ray's 20 m, so the distance tells them apart:
    // 4.5 before the move, 15 - 0.5 = 14.5 after it.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);

    // A NaN origin, a negative radius and, below, a box with a zero extent are each refused with
    // one error, which makes the count of 3.
    EXPECT_FALSE(Physics().Raycast(Ray({NAN, 0, 0}, {0, 0, 1}), 20.f));
    EXPECT_FALSE(Physics().SphereCast({0, 0, -5}, -1.f, {0, 0, 1}, 20.f));
    // Starts with an entry so that the check below can tell a cleared list from an untouched one.
    std::vector<Collider*> out{&box};
    EXPECT_EQ(Physics().OverlapBox({0, 0, 10}, {1, 0, 1}, Quaternion(), out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(m_log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(Physics().Raycast(ray, 0.f));   // an empty query is no error
    // A zero direction, like the zero length above, finds nothing and leaves the error count at 3.
    EXPECT_FALSE(Physics().Raycast(Ray({0, 0, -5}, {0, 0, 0}), 20.f));
    EXPECT_EQ(m_log.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace engine
