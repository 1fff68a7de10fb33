/*
 * Checks the generated primitives, the combining of meshes and the loading of meshes and materials
 * from content. A table of shapes drives two geometry tests: one takes the triangles singly
 * against their stored normals, the other compares overall bounds and enclosed volume. The combine
 * tests reuse the signed volume, because a part wound the wrong way subtracts from the total. The
 * content tests register the renderer's types first, then load JSON that must either give the
 * expected object or fail with a message naming the place.
 */
#include "engine/render/Primitives.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace engine {
namespace {

// Volume enclosed by a closed mesh (divergence theorem), positive when cross(b - a, c - a) points outwards.
float SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    double volume = 0;
    // Each triangle forms a tetrahedron with the origin, and the signed volumes of those cancel
    // outside the solid. The origin may therefore lie anywhere, even outside the mesh, but the
    // surface has to be closed.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        volume += glm::dot(v[i[t]].position, glm::cross(v[i[t + 1]].position, v[i[t + 2]].position)) / 6.0;
    }
    return static_cast<float>(volume);
}

// A volume of 0 skips the volume check. Open surfaces use it, and so does the coarse sphere, whose
// six segments cover only about 83% of a circle and would miss the tolerance.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    Vector3 size;
    float volume;   // 0 for open surfaces
};

class PrimitiveMesh : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, TrianglesFaceTheWayTheirNormalsPoint) {
    const Mesh mesh = GetParam().make();
    const auto& v = mesh.Vertices();
    const auto& indices = mesh.Indices();
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    for (size_t t = 0; t < indices.size(); t += 3) {
        // Checked before the vertices are read, so a bad index ends the test instead of reading
        // past the array.
        ASSERT_LT(std::max({indices[t], indices[t + 1], indices[t + 2]}), v.size());
        const Vector3 a = v[indices[t]].position, b = v[indices[t + 1]].position, c = v[indices[t + 2]].position;
        const Vector3 face = Cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. At a pole or a cone's tip a
        // full quad would collapse one of its triangles to nothing and fail here, hence the single
        // triangle that Revolve writes there.
        ASSERT_GT(Magnitude(face), 1e-7f) << "triangle " << t / 3 << " has no area";
        for (int k = 0; k < 3; ++k) {
            const Vector3 n = v[indices[t + k]].normal;
            EXPECT_NEAR(Magnitude(n), 1.f, 1e-4f);
            // Only the side is compared, not the exact direction: on curved shapes the vertex
            // normals are smooth and lean away from the flat face between them.
            EXPECT_GT(Dot(Normalized(face), n), 0.f) << "triangle " << t / 3 << " faces away from its normals";
        }
    }
}

TEST_P(PrimitiveMesh, HasItsDocumentedSizeAndVolume) {
    const Mesh mesh = GetParam().make();
    const Vector3 size = mesh.LocalBounds().Size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-4f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-4f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-4f);
    // Size alone would pass for a shape shifted off its origin, so the centre of the bounds is
    // checked as well.
    EXPECT_NEAR(Magnitude(mesh.LocalBounds().center), 0.f, 1e-4f);
    // Tessellated curves enclose a little less than the true solid.
    if (GetParam().volume > 0.f) {
        // With 16 segments the polygon covers (16 / 2π) · sin(22.5°), about 97.4% of its circle,
        // so the cylinder comes out some 2.6% short. The 6% leaves room for the sphere and
        // capsule, which also lose volume between their rings.
        EXPECT_NEAR(SignedVolume(mesh), GetParam().volume, GetParam().volume * 0.06f);
    }
}

// The coarse sphere is narrower on Z because its six segments put vertices at 0 and 180 degrees,
// on the X axis, but none at 90: the widest Z is 0.5 · sin(60°) to either side, 0.866 in total.
// The capsule's volume is a cylinder 1 m tall plus one whole sphere. The last argument turns the
// case name into the test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveMesh, ::testing::Values(
    PrimitiveCase {"cube", [] { return Primitives::Cube(); }, {1, 1, 1}, 1.f},
    PrimitiveCase {"sphere", [] { return Primitives::Sphere(); }, {1, 1, 1}, kPi / 6.f},
    PrimitiveCase {"coarse_sphere", [] { return Primitives::Sphere(6, 4); }, {1, 1, 0.8660254f}, 0.f},
    PrimitiveCase {"cylinder", [] { return Primitives::Cylinder(); }, {1, 2, 1}, kPi * 0.25f * 2.f},
    PrimitiveCase {"capsule", [] { return Primitives::Capsule(); }, {1, 2, 1}, kPi * 0.25f + kPi / 6.f},
    PrimitiveCase {"cone", [] { return Primitives::Cone(); }, {1, 1, 1}, kPi * 0.25f / 3.f},
    PrimitiveCase {"plane", [] { return Primitives::Plane(4); }, {10, 0, 10}, 0.f},
    PrimitiveCase {"quad", [] { return Primitives::Quad(); }, {1, 1, 0}, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Exact comparison works here because Grid stores the normal it is given in each vertex without
// computing on it.
TEST(PrimitiveFacing, PlaneFacesUpAndQuadFacesTheCamera) {
    const Mesh plane = Primitives::Plane(), quad = Primitives::Quad();
    for (const MeshVertex& v : plane.Vertices()) EXPECT_EQ(v.normal, Vectors::Up);
    for (const MeshVertex& v : quad.Vertices()) EXPECT_EQ(v.normal, -Vectors::Forward);
}

TEST(MeshCombine, PartsKeepFacingOutwardsAndBakeTheirColours) {
    const auto cube = std::make_shared<const Mesh>(Primitives::Cube());
    // The second part is mirrored on X: its triangles must be turned round to stay outward facing.
    const Mesh combined = Mesh::Combine({
        {AssetRef<Mesh>("cube", cube), {0, 0.5f, 0}, {}, {2, 1, 1}, Color::Red()},
        {AssetRef<Mesh>("cube", cube), {3, 0.5f, 0}, Euler(0, 90, 0), {-1, 1, 1}, Color::Green()},
    });
    EXPECT_EQ(combined.TriangleCount(), 2 * cube->TriangleCount());
    // The stretched cube adds 2 and the mirrored one 1. Had the mirrored triangles kept their
    // order, they would count as -1 and the sum would be 1.
    EXPECT_NEAR(SignedVolume(combined), 3.f, 1e-4f);
    // The first part spans x from -1 to 1 and the second from 2.5 to 3.5; both stand on y = 0 and
    // reach 1.
    EXPECT_NEAR(combined.LocalBounds().Min().x, -1.f, 1e-5f);
    EXPECT_NEAR(combined.LocalBounds().Max().x, 3.5f, 1e-5f);
    EXPECT_NEAR(combined.LocalBounds().Max().y, 1.f, 1e-5f);
    // The first and last vertices stand for the two parts, which relies on Combine writing
    // vertices in the order of its parts.
    EXPECT_EQ(combined.Vertices().front().color, PackColor(Color::Red()));
    EXPECT_EQ(combined.Vertices().back().color, PackColor(Color::Green()));
    EXPECT_NE(combined.Id(), cube->Id());
}

TEST(MeshCombine, HasALowDetailVersionOnlyWhenEveryPartHasOne) {
    Mesh sphere = Primitives::Sphere();
    sphere.SetLowDetail(std::make_shared<const Mesh>(Primitives::Sphere(8, 6)));
    const auto curved = std::make_shared<const Mesh>(sphere);
    const auto cube = std::make_shared<const Mesh>(Primitives::Cube());
    const Mesh both = Mesh::Combine({{AssetRef<Mesh>("a", curved), {}, {}, Vector3(1), Color::White()},
                                     {AssetRef<Mesh>("b", curved), {2, 0, 0}, {}, Vector3(1), Color::White()}});
    ASSERT_NE(both.LowDetail(), nullptr);
    // The 8 by 6 sphere has 80 triangles: 8 at each pole and 16 in each of the four bands between.
    // Two parts must give 160, where the detailed spheres would give 576.
    EXPECT_EQ(both.LowDetail()->TriangleCount(), 2 * curved->LowDetail()->TriangleCount());
    // The second part sits at x = 2 with radius 0.5, so 2.5 shows that the low-detail version gets
    // the part's placement too.
    EXPECT_NEAR(both.LowDetail()->LocalBounds().Max().x, 2.5f, 1e-5f);
    const Mesh mixed = Mesh::Combine({{AssetRef<Mesh>("a", curved), {}, {}, Vector3(1), Color::White()},
                                      {AssetRef<Mesh>("c", cube), {}, {}, Vector3(1), Color::White()}});
    EXPECT_EQ(mixed.LowDetail(), nullptr);
}

class MeshContent : public TestWorld {
protected:
    // The JSON in these tests names the Mesh and Material data types, the MeshRenderer component
    // and the primitives, so they have to be known before any content is loaded.
    void SetUp() override { RegisterRenderContent(Content()); }
};

TEST_F(MeshContent, CombinedMeshAndMaterialLoadFromContent) {
    AddContent("meshes/hut", R"({"data": "Mesh", "values": {"parts": [
        {"mesh": "cube", "position": [0, 1, 0], "scale": [4, 2, 3]},
        {"mesh": "cone", "position": [0, 2.5, 0], "scale": [5, 1, 4], "color": "#a04030"}]}})");
    AddContent("materials/roof", R"({"data": "Material", "values": {"color": "#ff000080", "blend": "Alpha",
        "floats": [{"name": "specular", "value": 0.4}]}})");
    auto hut = AddTemplate("hut", R"({"object": {"name": "Hut", "components": [
        {"type": "MeshRenderer", "m_mesh": "meshes/hut", "m_material": "materials/roof", "m_castShadows": true}]}})");
    // A template that failed to load must stop the test here, since it is dereferenced next.
    ASSERT_TRUE(hut);

    GameObject& object = Instantiate(*hut);
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->GetMesh() && renderer->GetMaterial());
    const Mesh& mesh = *renderer->GetMesh();
    // The cube brings 12 triangles and the cone 32, 16 on its side and 16 in its base.
    EXPECT_EQ(mesh.TriangleCount(), Primitives::Cube().TriangleCount() + Primitives::Cone().TriangleCount());
    // The cube covers y from 0 to 2 and the cone, centred on 2.5, goes from 2 to 3.
    EXPECT_NEAR(mesh.LocalBounds().Max().y, 3.f, 1e-5f);
    EXPECT_EQ(renderer->GetMaterial()->blend, BlendMode::Alpha);
    // The colour's last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(renderer->GetMaterial()->color.a, 128.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("specular"), 0.4f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("missing", 7.f), 7.f);
}

struct BadMeshCase {
    const char* name;
    const char* json;
    const char* error;
};

// MeshContent is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class MeshContentErrors : public MeshContent, public ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(MeshContentErrors, NameThePlace) {
    const std::string error = ContentErrorOf("meshes/bad", GetParam().json);
    // Looks for a fragment, so the rest of the message can be reworded freely, but the path or
    // name in it has to stay.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The cases load as "meshes/bad", and contains_itself depends on that name: its part refers back
// to the asset being loaded.
INSTANTIATE_TEST_SUITE_P(Mesh, MeshContentErrors, ::testing::Values(
    BadMeshCase {"no_parts", R"({"data": "Mesh", "values": {"parts": []}})", "/values/parts"},
    BadMeshCase {"null_part_mesh", R"({"data": "Mesh", "values": {"parts": [{"mesh": null}]}})", "/values/parts/0/mesh"},
    BadMeshCase {"unknown_mesh", R"({"data": "Mesh", "values": {"parts": [{"mesh": "teapot"}]}})", "teapot"},
    BadMeshCase {"contains_itself", R"({"data": "Mesh", "values": {"parts": [{"mesh": "meshes/bad"}]}})", "contains itself"},
    BadMeshCase {"bad_blend", R"({"data": "Material", "values": {"blend": "Additive"}})", "expected one of: Opaque, Alpha"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
