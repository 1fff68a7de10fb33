/*
 * Runs FindFlatRegion on small meshes and compares the result with the expected rectangle, or with
 * none. Most cases start from Grid and pass it through helpers that take the mesh by value and
 * return a changed copy, so that changes can be nested. Because the triangles are named by
 * position in the index list, the order of nested changes matters.
 */
#include "engine/physics/FlatRegion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

struct MeshData {
    std::vector<float> vertices;
    std::vector<int> indices;
};

// An n x n grid of unit quads on the XZ plane at height y, two triangles each, wound as the ground meshes are.
MeshData Grid(int n, float y = 0.f) {
    MeshData m;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) m.vertices.insert(m.vertices.end(), {float(x), y, float(z)});
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // For n = 4, x = 1, z = 2 the corners are 11, 12, 16 and 17. The two triangles run
            // along the shared edge b-c in opposite directions, as consistently wound neighbours
            // do.
            const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

// Later triangles move down by one, so nested removals take the higher number first: the L shape
// drops 3, then 2, which are both halves of one quad. The vertices stay.
MeshData Without(MeshData m, int triangle) {
    m.indices.erase(m.indices.begin() + 3 * triangle, m.indices.begin() + 3 * triangle + 3);
    return m;
}

// Appending leaves the existing numbers alone. Copying triangle 3 after removing 9 keeps the total
// area at 16, so an area check by itself would not notice.
MeshData WithCopy(MeshData m, int triangle) {
    for (int k = 0; k < 3; ++k) m.indices.push_back(m.indices[3 * triangle + k]);
    return m;
}

struct RegionCase {
    const char* name;
    MeshData mesh;
    std::optional<FlatRegion> expected;
};

// Bounds are in the region's cyclic order, both minimums first: for axis 1 that is Z then X.
FlatRegion Rect(int axis, float height, float min0, float min1, float max0, float max1) {
    return {axis, height, {min0, min1}, {max0, max1}};
}

class FindsFlatRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(FindsFlatRegion, OnlyForOneExactTilingOfARectangle) {
    const RegionCase& c = GetParam();
    const std::optional<FlatRegion> found = FindFlatRegion(c.mesh.vertices, c.mesh.indices);
    // An assertion that stops the test, so past the next line both optionals hold a value.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) return;
    EXPECT_EQ(found->axis, c.expected->axis);
    EXPECT_FLOAT_EQ(found->height, c.expected->height);
    for (int k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(found->min[k], c.expected->min[k]);
        EXPECT_FLOAT_EQ(found->max[k], c.expected->max[k]);
    }
}

MeshData Flipped(MeshData m, int triangle) {
    // Swapping two corners reverses the winding while the triangle still covers the same area.
    std::swap(m.indices[3 * triangle + 1], m.indices[3 * triangle + 2]);
    return m;
}

MeshData Raised(MeshData m, int vertex, float by) {
    // Three floats per vertex, so the offset 1 is Y. The noise case raises one vertex by 1e-7 and
    // expects a height of 5e-8, halfway between the two levels.
    m.vertices[3 * vertex + 1] += by;
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    FlatRegion, FindsFlatRegion,
    ::testing::Values(
        // Axis 1 (Y): the rectangle is on Z then X.
        RegionCase{"grid_of_quads", Grid(4, 2.f), Rect(1, 2.f, 0, 0, 4, 4)},
        RegionCase{"single_quad", Grid(1), Rect(1, 0.f, 0, 0, 1, 1)},
        RegionCase{"quads_with_their_own_vertices",
                   {{0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 0, 1, 2, 0, 1},
                    {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}},
                   Rect(1, 0.f, 0, 0, 1, 2)},
        RegionCase{"wall_across_x",
                   {{3, 0, 0, 3, 2, 0, 3, 0, 1, 3, 2, 1}, {0, 1, 2, 1, 3, 2}},
                   Rect(0, 3.f, 0, 0, 2, 1)},
        RegionCase{"float_noise_in_the_height_is_flat", Raised(Grid(4), 7, 1e-7f), Rect(1, 5e-8f, 0, 0, 4, 4)},
        RegionCase{"a_hole", Without(Grid(4), 9), std::nullopt},
        RegionCase{"a_triangle_twice", WithCopy(Grid(4), 9), std::nullopt},
        RegionCase{"a_hole_and_an_overlap_of_the_same_area", WithCopy(Without(Grid(4), 9), 3), std::nullopt},
        RegionCase{"a_triangle_folded_back", Flipped(Grid(4), 5), std::nullopt},
        RegionCase{"a_raised_vertex", Raised(Grid(4), 12, 0.01f), std::nullopt},
        RegionCase{"an_l_shaped_outline", Without(Without(Grid(2), 3), 2), std::nullopt},
        // The left half is two triangles, the right half three that meet the middle edge at its midpoint: an
        // exact tiling, but one the edge matching cannot prove.
        RegionCase{"a_t_junction",
                   {{0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 2, 1, 0, 2, 2, 0, 2, 1, 0, 1},
                    {0, 1, 4, 0, 4, 3, 1, 2, 6, 6, 2, 5, 6, 5, 4}},
                   std::nullopt},
        RegionCase{"no_triangles", {{0, 0, 0}, {}}, std::nullopt}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
