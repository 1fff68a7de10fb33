#pragma once
// A low-poly prop as content: a palette, a seed and parts, each a parametric shape, built into one flat-shaded
// mesh with baked vertex colours when content loads. Renderers name it like any mesh ("meshes/rock_grey").
//
//   {"data": "ArtMesh", "values": {"seed": 7, "palette": ["#8a8f96", "#6d7279"],
//     "parts": [{"shape": "Rock", "radius": 0.7, "detail": 1, "noise": 0.2, "color": 0, "scale": [1, 0.7, 1]},
//               {"shape": "Rock", "radius": 0.3, "color": 1, "position": [0.5, -0.2, 0.3]}]}}
//
// Parts pick their colours by index into the palette ("color", and "colors" for shapes made of several pieces,
// used in turn). The same seed builds the same mesh on every run and machine; each part draws from its own
// sequence, so editing one part leaves the others as they were. Impossible values (a radius of 0, fewer than
// three segments, a colour index past the palette) are content errors naming the file and the field.
//
// Shapes and the values they read (sizes in metres; "noise" and "taper" are fractions 0..1):
//   Rock    noisy icosphere, centred              radius, detail (subdivisions 0..4), noise
//   Canopy  tiers of leaves, standing on origin   radius, height, layers, segments, noise, taper, pointed (cones)
//   Trunk   tapered, bending log, standing        radius, height, layers (rings), segments, noise, taper
//   Post    prism, standing                       radius, height, segments, pointed (sharpened top)
//   Plank   boards side by side along z, centred  size, count, noise (warp); colors alternate by board
//   Box     block, centred                        size, noise (corner jitter), taper (narrower top)
//   Roof    gable along z (pointed: pyramid)      size, standing on origin
//   Fence   posts and two rails along x           size (length, height, post width), count (posts); rails
//                                                 take colors[0]
//   Cliff   stacked strata, standing              size, layers, segments (points along the long side), noise;
//                                                 strata take colors in turn
//   Ground  slab, its top at y = 0                size (x, depth, z), segments (cells along x); the top's cells
//                                                 take colors in soft patches, the outer ring the second last,
//                                                 the sides the last
// Every part also has position, rotation (Euler degrees), scale and "shade", the brightness spread of its facets.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <string_view>
#include <vector>

namespace engine {

struct DecodeContext;

enum class ArtShape : uint8_t { Rock, Canopy, Trunk, Post, Plank, Box, Roof, Fence, Cliff, Ground };

template <> struct EnumNames<ArtShape> {
    static constexpr std::pair<ArtShape, std::string_view> values[] = {
        {ArtShape::Rock, "Rock"},   {ArtShape::Canopy, "Canopy"}, {ArtShape::Trunk, "Trunk"},
        {ArtShape::Post, "Post"},   {ArtShape::Plank, "Plank"},   {ArtShape::Box, "Box"},
        {ArtShape::Roof, "Roof"},   {ArtShape::Fence, "Fence"},   {ArtShape::Cliff, "Cliff"},
        {ArtShape::Ground, "Ground"}};
};

struct ArtPart {
    static void Describe(Fields<ArtPart>& f);
    ArtShape shape = ArtShape::Box;
    Vector3 position {0.f};
    Quaternion rotation;      // Euler degrees in content
    Vector3 scale {1.f};
    int color = 0;            // palette index
    std::vector<int> colors;  // palette indices of the pieces (strata, tiers, boards, rails), used in turn
    float shade = 0.06f;      // 0..1, brightness spread between facets
    float radius = 0.5f;      // metres
    float height = 1.f;       // metres
    Vector3 size {1.f};       // metres
    int segments = 6;         // 3..64, corners around (or along, for cliffs)
    int layers = 3;           // 1..32, tiers, rings or strata
    int detail = 1;           // 0..4, icosphere subdivisions
    int count = 1;            // 1..64, boards or posts
    float noise = 0.f;        // 0..1, how far corners wander
    float taper = 0.f;        // 0..1, how much narrower the top is
    bool pointed = false;
};

struct ArtMeshRecipe {
    static void Describe(Fields<ArtMeshRecipe>& f);
    int seed = 1;
    std::vector<Color> palette;
    std::vector<ArtPart> parts;

    // Checks every value, then builds the mesh and a low-detail version with half the corners.
    Mesh Build(DecodeContext& context) const;
    // The same without checks, for values already known to be good (tests, tools).
    Mesh Build() const;
};

}  // namespace engine
