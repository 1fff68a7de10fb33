/*
 * Checks art mesh recipes from JSON to finished mesh: where each shape lies, which way its facets
 * face, what colours they carry and how bad values are reported. The inline tests go through
 * OnePart and RecipeFrom, which decode a recipe without a world; IsFaceted and EnclosedVolume then
 * judge the built mesh from its vertices and indices alone. The ArtMeshContent tests take the
 * longer road through a TestWorld, so SetUp has to register the content types before anything is
 * added. The last test reads recipe files from disk and needs an environment variable that points
 * at the source tree.
 */
#include "engine/artkit/ArtMeshRecipe.h"

#include "engine/artkit/ArtKitContent.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace engine {
namespace {

// Volume enclosed by a closed mesh (divergence theorem), positive when cross(b - a, c - a) points outwards.
float EnclosedVolume(const Mesh& mesh) {
    // Each triangle spans a signed tetrahedron with the origin, and the signs cancel whatever lies
    // outside the mesh, so a closed mesh need not contain the origin. A centred unit cube has 12
    // triangles that add 1/12 each, giving 1; with every triangle reversed it gives -1. For an
    // open mesh the sum depends on where the origin is.
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    double volume = 0;
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        volume += glm::dot(v[i[t]].position, glm::cross(v[i[t + 1]].position, v[i[t + 2]].position)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Every triangle faces the way its normals point, and all three corners carry the face's own normal (faceted).
::testing::AssertionResult IsFaceted(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& indices = mesh.Indices();
    // An empty mesh would pass the loop without a single check, and a stray index at the end would
    // make `t + 2` read past the indices, so both fail first.
    if (indices.empty() || indices.size() % 3) return ::testing::AssertionFailure() << "no whole triangles";
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vector3 a = v[indices[t]].position, b = v[indices[t + 1]].position, c = v[indices[t + 2]].position;
        const Vector3 face = Normalized(Cross(b - a, c - a));
        for (int k = 0; k < 3; ++k) {
            // 0.999 is the cosine of about 2.6 degrees, little more than rounding needs. The dot
            // product is signed, so a facet wound against its normals scores near -1 and fails
            // just as averaged, smooth normals do.
            if (Dot(face, v[indices[t + k]].normal) < 0.999f) {
                return ::testing::AssertionFailure() << "triangle " << t / 3 << " corner " << k << " is not flat";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Decodes through the field table alone, with no content store behind it, so shape and colour
// tests run without a world. Malformed JSON makes `parse` throw, so a typo in a test does not pass
// as a default recipe.
ArtMeshRecipe RecipeFrom(const std::string& json) {
    ArtMeshRecipe recipe;
    DecodeContext context;
    context.file = "inline";
    FieldTableOf<ArtMeshRecipe>().DecodeObject(nlohmann::json::parse(json), &recipe, context);
    return recipe;
}

// `part` is pasted between the brackets of the parts array, so it may hold several objects
// separated by commas; the seed test on editing parts uses this. The four palette entries are easy
// to tell apart: grey, red, green and blue at indices 0 to 3.
ArtMeshRecipe OnePart(const std::string& part, int seed = 3) {
    return RecipeFrom(R"({"seed": )" + std::to_string(seed) +
                      R"(, "palette": ["#808080", "#ff0000", "#00ff00", "#0000ff"], "parts": [)" + part + "]}");
}

struct ShapeCase {
    const char* name;
    const char* part;
    Vector3 min, max;   // expected bounds, within `slack`
    // Allowed difference per axis. A ring of few corners need not reach the full radius along x or
    // z, and noise moves corners both ways, so each case states its own.
    float slack;
};

class ArtShapeMesh : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ArtShapeMesh, IsClosedFacetedOutwardAndWhereItsValuesSay) {
    const Mesh mesh = OnePart(GetParam().part).Build();
    EXPECT_TRUE(IsFaceted(mesh));
    EXPECT_GT(EnclosedVolume(mesh), 0.f) << "facets wound inwards";
    const Bounds& b = mesh.LocalBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.Min()[axis], GetParam().min[axis], GetParam().slack) << "min on axis " << axis;
        EXPECT_NEAR(b.Max()[axis], GetParam().max[axis], GetParam().slack) << "max on axis " << axis;
    }
    // ASSERT stops the test here, since the next two checks dereference the pointer. An equal
    // triangle count passes, so a shape may have nothing to drop in its low detail mesh.
    ASSERT_NE(mesh.LowDetail(), nullptr);
    EXPECT_LE(mesh.LowDetail()->TriangleCount(), mesh.TriangleCount());
    EXPECT_GT(EnclosedVolume(*mesh.LowDetail()), 0.f);
}

// The expected bounds follow from the shape code. The four-sided post starts its ring at 45
// degrees, so a radius of 0.1 reaches 0.1 * cos 45 = 0.0707 along x and z. The fence is 4 long and
// 0.1 thick: its end posts stand at -2 and 2 and reach half a thickness further, to 2.05, and
// their points rise 0.6 * 0.1 above the height of 1, to 1.06.
INSTANTIATE_TEST_SUITE_P(ArtKit, ArtShapeMesh, ::testing::Values(
    ShapeCase{"smooth_rock_is_a_ball", R"({"shape": "Rock", "radius": 1, "detail": 2})", Vector3(-1), Vector3(1), 0.06f},
    ShapeCase{"noisy_rock_stays_near_its_radius", R"({"shape": "Rock", "radius": 1, "noise": 0.4, "scale": [2, 1, 1]})",
              Vector3(-2, -1, -1), Vector3(2, 1, 1), 0.45f},
    ShapeCase{"round_canopy_stands_on_origin", R"({"shape": "Canopy", "radius": 1, "height": 2, "layers": 3})",
              Vector3(-1, 0, -1), Vector3(1, 2, 1), 0.1f},
    ShapeCase{"pine_tiers_reach_the_height", R"({"shape": "Canopy", "radius": 1, "height": 3, "layers": 3, "pointed": true, "taper": 0.5, "segments": 8})",
              Vector3(-1, 0, -1), Vector3(1, 3, 1), 0.1f},
    ShapeCase{"trunk_tapers_up", R"({"shape": "Trunk", "radius": 0.4, "height": 1, "layers": 2, "segments": 7, "taper": 0.2})",
              Vector3(-0.4f, 0, -0.4f), Vector3(0.4f, 1, 0.4f), 0.06f},
    ShapeCase{"sharpened_post", R"({"shape": "Post", "radius": 0.1, "height": 1, "pointed": true, "segments": 4})",
              Vector3(-0.0707f, 0, -0.0707f), Vector3(0.0707f, 1, 0.0707f), 0.002f},
    ShapeCase{"deck_of_boards", R"({"shape": "Plank", "size": [3, 0.2, 1], "count": 4})",
              Vector3(-1.5f, -0.1f, -0.5f), Vector3(1.5f, 0.1f, 0.5f), 0.03f},
    ShapeCase{"tapered_box", R"({"shape": "Box", "size": [1, 2, 1], "taper": 0.5})", Vector3(-0.5f, -1, -0.5f),
              Vector3(0.5f, 1, 0.5f), 1e-4f},
    ShapeCase{"gable_roof", R"({"shape": "Roof", "size": [2, 1, 3]})", Vector3(-1, 0, -1.5f), Vector3(1, 1, 1.5f), 1e-4f},
    ShapeCase{"pyramid_roof", R"({"shape": "Roof", "size": [2, 1, 2], "pointed": true})", Vector3(-1, 0, -1), Vector3(1, 1, 1), 1e-4f},
    ShapeCase{"fence_posts_and_rails", R"({"shape": "Fence", "size": [4, 1, 0.1], "count": 3})",
              Vector3(-2.05f, 0, -0.05f), Vector3(2.05f, 1.06f, 0.05f), 0.02f},
    ShapeCase{"cliff_along_x", R"({"shape": "Cliff", "size": [8, 2, 1], "layers": 3, "segments": 8, "noise": 0.3})",
              Vector3(-4, 0, -0.5f), Vector3(4, 2, 0.5f), 0.1f},
    ShapeCase{"cliff_along_z_is_turned", R"({"shape": "Cliff", "size": [1, 2, 8], "layers": 2, "segments": 8})",
              Vector3(-0.5f, 0, -4), Vector3(0.5f, 2, 4), 0.02f},
    ShapeCase{"ground_slab_has_its_top_at_zero", R"({"shape": "Ground", "size": [8, 1, 4], "segments": 8})",
              Vector3(-4, -1, -2), Vector3(4, 0, 2), 1e-4f},
    ShapeCase{"mirrored_part_still_faces_out", R"({"shape": "Trunk", "radius": 0.5, "height": 1, "scale": [-1, 1, 1]})",
              Vector3(-0.5f, 0, -0.5f), Vector3(0.5f, 1, 0.5f), 0.06f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtMeshSeed, SameSeedSameMeshOtherSeedOtherMesh) {
    const char* part = R"({"shape": "Rock", "radius": 1, "noise": 0.5})";
    // Each mesh comes from a recipe decoded afresh, so nothing can carry over from one build to
    // the next. The noise must be above 0: it is what lets the seed show in a rock's positions.
    const Mesh a = OnePart(part, 7).Build(), again = OnePart(part, 7).Build(), other = OnePart(part, 8).Build();
    ASSERT_EQ(a.Vertices().size(), again.Vertices().size());
    for (size_t i = 0; i < a.Vertices().size(); ++i) {
        // Compared exactly, without a tolerance: the same seed has to give the same draws in the
        // same order, and so the same bits.
        ASSERT_EQ(a.Vertices()[i].position, again.Vertices()[i].position) << "vertex " << i;
        ASSERT_EQ(a.Vertices()[i].color, again.Vertices()[i].color) << "vertex " << i;
    }
    bool differs = false;
    // The seed moves a rock's corners but does not change how many facets its level of detail asks
    // for, so an index into `a` is used for `other` too.
    for (size_t i = 0; i < a.Vertices().size(); ++i) differs = differs || a.Vertices()[i].position != other.Vertices()[i].position;
    EXPECT_TRUE(differs);
}

TEST(ArtMeshSeed, EditingOnePartLeavesTheOthersAsTheyWere) {
    const char* first = R"({"shape": "Rock", "radius": 1, "noise": 0.5})";
    const Mesh before = OnePart(std::string(first) + R"(, {"shape": "Rock", "radius": 0.5, "noise": 0.5})").Build();
    const Mesh after = OnePart(std::string(first) + R"(, {"shape": "Rock", "radius": 0.8, "noise": 0.1})").Build();
    // Building the first part alone tells how many vertices it owns. Parts go into the mesh in
    // recipe order, so that many at the front belong to it in both meshes, and the edited rock
    // behind them is left out of the comparison.
    const size_t firstVertices = OnePart(first).Build().Vertices().size();
    for (size_t i = 0; i < firstVertices; ++i) {
        ASSERT_EQ(before.Vertices()[i].position, after.Vertices()[i].position) << "vertex " << i;
    }
}

struct PaletteCase {
    const char* name;
    const char* part;
    std::vector<Color> expected;   // the colours the facets carry, with shade 0
};

class ArtMeshPalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(ArtMeshPalette, PiecesTakeTheirPaletteColours) {
    const Mesh mesh = OnePart(GetParam().part).Build();
    // Sets ignore how often a colour occurs but catch both a missing and an unexpected one. The
    // three strata with two colours show this: the third slab has to land on one of the two again,
    // since any further colour would break the equality.
    std::set<uint32_t> seen, wanted;
    for (const MeshVertex& v : mesh.Vertices()) seen.insert(v.color);
    for (const Color& c : GetParam().expected) wanted.insert(PackColor(c));
    EXPECT_EQ(seen, wanted);
}

// The parts set `shade` to 0 so that facets carry the exact palette entry, which has to pack to
// the same integer as the expected colour. Grey is spelled 128/255 because 0x80 is 128; 0.5 would
// be 127.5 steps and leave the match to rounding.
INSTANTIATE_TEST_SUITE_P(ArtKit, ArtMeshPalette, ::testing::Values(
    PaletteCase{"single_colour_by_index", R"({"shape": "Rock", "color": 2, "shade": 0})", {Color(0, 1, 0)}},
    PaletteCase{"strata_in_turn", R"({"shape": "Cliff", "size": [4, 3, 1], "layers": 3, "colors": [1, 3], "shade": 0})",
                {Color(1, 0, 0), Color(0, 0, 1)}},
    PaletteCase{"rails_apart_from_posts", R"({"shape": "Fence", "size": [3, 1, 0.1], "count": 2, "color": 0, "colors": [3], "shade": 0})",
                {Color(128.f / 255.f, 128.f / 255.f, 128.f / 255.f), Color(0, 0, 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ground's top: cells in patches of the first colours (neighbours mostly alike, more than one colour in all),
// the outer ring in the second last; sides and underside in the last.
TEST(ArtMeshGround, TopCellsComeInPatchesInsideADarkerRingOverEarthSides) {
    // A slab 32 long with 32 segments gives cells one unit wide, from -16 to 16. Adding 16 to a
    // position therefore gives its cell number directly, and the square slab has as many rows as
    // columns.
    constexpr int kCells = 32;
    const Mesh mesh = OnePart(R"({"shape": "Ground", "size": [32, 1, 32], "segments": 32, "shade": 0,
                                  "colors": [0, 1, 2, 3]})").Build();
    const auto packed = [](const char* hex) { return PackColor(*Color::FromHex(hex)); };
    const uint32_t grey = packed("#808080"), red = packed("#ff0000"), ring = packed("#00ff00"), earth = packed("#0000ff");
    std::vector<uint32_t> cells(kCells * kCells, 0);
    const auto& v = mesh.Vertices();
    const auto& indices = mesh.Indices();
    for (size_t t = 0; t < indices.size(); t += 3) {
        const MeshVertex& a = v[indices[t]];
        // The centroid falls inside its cell whichever way the diagonal runs, while a corner would
        // sit on a border between cells. The first facet of cell 0, 0 has x at -16, -15 and -15, a
        // mean of -15.33, and adding 16 gives 0.67, which truncates to 0.
        const Vector3 centre = (a.position + v[indices[t + 1]].position + v[indices[t + 2]].position) / 3.f;
        // Top facets have a normal y of 1, sides 0 and the underside -1. Facets are flat, so the
        // first corner speaks for all three.
        if (a.normal.y < 0.999f) {
            EXPECT_EQ(a.color, earth) << "side or underside facet at " << centre.x << ", " << centre.y << ", " << centre.z;
            continue;
        }
        const int i = static_cast<int>(centre.x + 16.f), j = static_cast<int>(centre.z + 16.f);
        const bool edge = i == 0 || j == 0 || i == kCells - 1 || j == kCells - 1;
        if (edge) {
            EXPECT_EQ(a.color, ring) << "cell " << i << ", " << j;
        } else {
            EXPECT_TRUE(a.color == grey || a.color == red) << "cell " << i << ", " << j;
        }
        // Both facets of a cell write the same entry; at shade 0 they share a colour, so the
        // second write changes nothing.
        cells[static_cast<size_t>(j * kCells + i)] = a.color;
    }
    int alike = 0, pairs = 0, reds = 0;
    for (int j = 1; j < kCells - 1; ++j) {
        // Stops one cell short of the inner area so that `i + 1` does not step into the ring. That
        // gives 30 rows of 29 pairs, 870 in all: more than 652 must match, and the red cells must
        // number from 88 to 782.
        for (int i = 1; i < kCells - 2; ++i) {
            alike += cells[static_cast<size_t>(j * kCells + i)] == cells[static_cast<size_t>(j * kCells + i + 1)];
            ++pairs;
            reds += cells[static_cast<size_t>(j * kCells + i)] == red;
        }
    }
    EXPECT_GT(alike, pairs * 3 / 4) << "neighbouring cells should mostly share their colour";
    EXPECT_GT(reds, pairs / 10);
    EXPECT_LT(reds, pairs * 9 / 10);
}

TEST(ArtMeshPalette, ShadeVariesFacetsAroundTheirColourOnly) {
    const Mesh mesh = OnePart(R"({"shape": "Rock", "color": 0, "shade": 0.2, "detail": 2})").Build();
    std::set<uint32_t> seen;
    for (const MeshVertex& v : mesh.Vertices()) {
        seen.insert(v.color);
        const Color c = UnpackColor(v.color);
        EXPECT_NEAR(c.r, c.g, 1.f / 255.f);
        // Grey sits at 128/255, so a shade of 0.2 may move it by 0.1 either way; two steps of an
        // 8-bit channel are added for rounding.
        EXPECT_NEAR(c.r, 0.5f, 0.5f * 0.2f + 2.f / 255.f);
    }
    // Detail 2 asks for 20 * 4 * 4 = 320 facets, so a shade drawn per facet gives far more than
    // ten colours, while one drawn per part would give a single colour.
    EXPECT_GT(seen.size(), 10u);
}

class ArtMeshContent : public TestWorld {
protected:
    // The tests name both a MeshRenderer component and ArtMesh data, so both sets of types are
    // registered before each test adds its content.
    void SetUp() override {
        RegisterRenderContent(Content());
        RegisterArtKitContent(Content());
    }
};

TEST_F(ArtMeshContent, RendererNamesARecipeLikeAnyMesh) {
    AddContent("meshes/stump", R"({"data": "ArtMesh", "values": {"palette": ["#6e4424"],
        "parts": [{"shape": "Trunk", "radius": 0.4, "height": 0.5}]}})");
    auto stump = AddTemplate("stump", R"({"object": {"name": "Stump", "components": [
        {"type": "MeshRenderer", "m_mesh": "meshes/stump"}]}})");
    ASSERT_TRUE(stump);
    const MeshRenderer* renderer = Instantiate(*stump).GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->GetMesh());
    // A trunk stands on y = 0 and its top ring is level, so the highest point is exactly the
    // height, and the tolerance can be tight.
    EXPECT_NEAR(renderer->GetMesh()->LocalBounds().Max().y, 0.5f, 1e-4f);
    EXPECT_GT(EnclosedVolume(*renderer->GetMesh()), 0.f);
}

struct BadRecipeCase {
    const char* name;
    const char* values;
    // Slash-separated path from the root of the file to the offending value, with array positions
    // as numbers.
    const char* path;
    // A fragment that the message must contain, not the whole text.
    const char* error;
};

// The fixture already brings in ::testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second copy of that base.
class ArtMeshContentErrors : public ArtMeshContent, public ::testing::WithParamInterface<BadRecipeCase> {};

TEST_P(ArtMeshContentErrors, NameTheFileAndField) {
    const std::string error = ContentErrorOf("meshes/bad", std::string(R"({"data": "ArtMesh", "values": )") + GetParam().values + "}");
    EXPECT_NE(error.find("meshes/bad"), std::string::npos) << error;
    // The colons on both sides pin the whole path. Without them "/values/parts" would also be
    // found inside "/values/parts/1/radius", and an error on the wrong field could pass.
    EXPECT_NE(error.find(std::string(": ") + GetParam().path + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Puts the faulty part second, after a valid rock, so a path that always said part 0 would fail.
// The two palette colours make 1 the last valid index. `p` has to be a string literal, because the
// pieces are joined by the compiler.
#define ART_PARTS(p) R"({"palette": ["#ffffff", "#000000"], "parts": [{"shape": "Rock"}, )" p "]}"
// The limits checked in these cases matter to the shape code, which divides by layers, segments
// and count. The last two cases spell out their values in full because they empty the very arrays
// the macro fills.
INSTANTIATE_TEST_SUITE_P(ArtKit, ArtMeshContentErrors, ::testing::Values(
    BadRecipeCase{"negative_radius", ART_PARTS(R"({"shape": "Rock", "radius": -0.5})"), "/values/parts/1/radius",
                  "expected a radius above 0 (found -0.5)"},
    BadRecipeCase{"zero_height", ART_PARTS(R"({"shape": "Trunk", "height": 0})"), "/values/parts/1/height", "above 0"},
    BadRecipeCase{"zero_segments", ART_PARTS(R"({"shape": "Post", "segments": 0})"), "/values/parts/1/segments",
                  "expected segments from 3 to 64 (found 0)"},
    BadRecipeCase{"too_many_segments", ART_PARTS(R"({"shape": "Trunk", "segments": 100000})"), "/values/parts/1/segments",
                  "from 3 to 64"},
    BadRecipeCase{"palette_index_past_the_end", ART_PARTS(R"({"shape": "Rock", "color": 2})"), "/values/parts/1/color",
                  "expected a palette index from 0 to 1 (found 2)"},
    BadRecipeCase{"negative_palette_index", ART_PARTS(R"({"shape": "Rock", "color": -1})"), "/values/parts/1/color",
                  "palette index"},
    BadRecipeCase{"piece_colour_past_the_end", ART_PARTS(R"({"shape": "Cliff", "colors": [0, 1, 5]})"),
                  "/values/parts/1/colors/2", "palette index"},
    BadRecipeCase{"flat_size", ART_PARTS(R"({"shape": "Box", "size": [1, 0, 1]})"), "/values/parts/1/size", "above 0"},
    BadRecipeCase{"zero_scale", ART_PARTS(R"({"shape": "Box", "scale": [1, 1, 0]})"), "/values/parts/1/scale", "other than 0"},
    BadRecipeCase{"no_layers", ART_PARTS(R"({"shape": "Cliff", "layers": 0})"), "/values/parts/1/layers", "from 1 to 32"},
    BadRecipeCase{"detail_past_the_cap", ART_PARTS(R"({"shape": "Rock", "detail": 9})"), "/values/parts/1/detail", "from 0 to 4"},
    BadRecipeCase{"too_many_boards", ART_PARTS(R"({"shape": "Plank", "count": 500})"), "/values/parts/1/count", "from 1 to 64"},
    BadRecipeCase{"noise_past_one", ART_PARTS(R"({"shape": "Rock", "noise": 2})"), "/values/parts/1/noise", "from 0 to 1"},
    BadRecipeCase{"unknown_shape", ART_PARTS(R"({"shape": "Teapot"})"), "/values/parts/1/shape", "expected one of"},
    BadRecipeCase{"unknown_field", ART_PARTS(R"({"shape": "Rock", "radious": 1})"), "/values/parts/1/radious", "unknown"},
    BadRecipeCase{"no_palette", R"({"palette": [], "parts": [{"shape": "Rock"}]})", "/values/palette", "at least one colour"},
    BadRecipeCase{"no_parts", R"({"palette": ["#ffffff"], "parts": []})", "/values/parts", "at least one part"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef ART_PARTS

// The shipped recipes: each one loads, and every mesh is closed and faces outwards (a part wound inwards or left
// open would show as a hole or a dark patch in the game).
TEST_F(ArtMeshContent, EveryShippedRecipeBuildsAClosedOutwardMesh) {
    const char* source = std::getenv("TALLOWMERE_SOURCE_DIR");
    // Stops before a null pointer reaches the path constructor.
    ASSERT_NE(source, nullptr);
    const std::filesystem::path folder = std::filesystem::path(source) / "content" / "meshes";
    int recipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // A recipe is named by its file without the extension: oak.json is looked up as
        // meshes/oak. Subfolders are not searched.
        const std::string name = "meshes/" + entry.path().stem().string();
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty string means the recipe loaded. This call also puts the mesh where the Find
        // below looks for it, so the order matters.
        ASSERT_EQ(ContentErrorOf(name, text), "") << name;
        const auto mesh = Content().Find<Mesh>(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_TRUE(IsFaceted(*mesh)) << name;
        EXPECT_GT(EnclosedVolume(*mesh), 0.f) << name;
        ++recipes;
    }
    // Without this count an empty folder would pass with nothing checked.
    EXPECT_GT(recipes, 0) << "no recipes under " << folder;
}

}  // namespace
}  // namespace engine
