/*
 * Turns one recipe part into facets for a FacetBuilder. BuildArtShape, at the end, picks a
 * function by the part's shape, and these compose their solids from the icosphere, box, prism and
 * ring helpers. Each facet is handed over with a point inside the solid, which settles the outward
 * side, so corner lists need not all turn the same way. Variation comes from `in.random`, a single
 * stream read in sequence: adding, dropping or moving a draw changes what follows for the same
 * seed. The arithmetic expects layers, count and corners of at least 1, as it divides by them.
 */
#include "engine/artkit/ArtShapes.h"

#include <array>
#include <unordered_map>

// Sections: icospheres · boxes and prisms · one function per shape · dispatch.
namespace engine {
namespace {

constexpr float kArtTau = 6.28318530718f;

// ---- icospheres -------------------------------------------------------------------------------------------------
struct Icosphere {
    std::vector<Vector3> points;   // on the unit sphere
    // Each face holds three indices into `points`; neighbouring faces share points, so moving a
    // point moves every face around it.
    std::vector<std::array<uint32_t, 3>> faces;
};

// Starts from an icosahedron with 12 points and 20 faces and cuts each face into four per level,
// pushing new points out to the sphere. Detail 0 returns the icosahedron itself; detail 2 has 320
// faces on 162 points.
Icosphere MakeIcosphere(int detail) {
    // The golden ratio: with it the twelve corners below are equally far from the centre and all
    // edges are equally long.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    Icosphere s;
    for (Vector3 p : {Vector3(-1, t, 0), Vector3(1, t, 0), Vector3(-1, -t, 0), Vector3(1, -t, 0),
                      Vector3(0, -1, t), Vector3(0, 1, t), Vector3(0, -1, -t), Vector3(0, 1, -t),
                      Vector3(t, 0, -1), Vector3(t, 0, 1), Vector3(-t, 0, -1), Vector3(-t, 0, 1)}) {
        s.points.push_back(Normalized(p));
    }
    // These indices rely on the order in which the points were added above, so the two lists have
    // to change together.
    s.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < detail; ++level) {
        // Holds the midpoint of each edge already cut at this level, so the two faces beside an
        // edge share one point. With a point each, the noise in AddLumpyBall would move them apart
        // and open a crack.
        std::unordered_map<uint64_t, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            // The smaller index goes in the upper half, so an edge has one key from either side: 5
            // to 11 and 11 to 5 both give 5 << 32 | 11.
            const uint64_t key = static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
            // The size is read before the push, so it is the index the new point is about to get.
            // For an edge already seen, the stored index stays.
            auto [it, added] = middles.try_emplace(key, static_cast<uint32_t>(s.points.size()));
            if (added) s.points.push_back(Normalized(s.points[a] + s.points[b]));
            return it->second;
        };
        std::vector<std::array<uint32_t, 3>> finer;
        finer.reserve(s.faces.size() * 4);
        for (const auto& [a, b, c] : s.faces) {
            const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, each turning the same way as the face
            // they replace.
            finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        // Swapped only after the loop, which is still reading `s.faces` while `middle` adds
        // points.
        s.faces = std::move(finer);
    }
    return s;
}

// A lumpy ball: every corner of the icosphere moves along its ray by up to ±noise/2 of the radius, so the surface
// stays closed and seen whole from its centre.
void AddLumpyBall(FacetBuilder& b, const ArtShapeInput& in, const Vector3& centre, const Vector3& radii, float noise) {
    Icosphere s = MakeIcosphere(in.Detail());
    // One draw per point, not per face, keeps shared corners together. A noise of 0.4 scales a
    // point by 0.8 to 1.2. The draw is made at noise 0 too, so the noise value does not shift the
    // draws that follow.
    for (Vector3& p : s.points) p *= radii * (1.f + in.random.Range(-0.5f, 0.5f) * noise);
    for (const auto& [i, j, k] : s.faces) b.Triangle(centre + s.points[i], centre + s.points[j], centre + s.points[k], centre);
}

// ---- boxes and prisms -------------------------------------------------------------------------------------------
// Corners: bottom four then top four, each ring in the order (-x,-z) (+x,-z) (+x,+z) (-x,+z).
using BoxCorners = std::array<Vector3, 8>;

BoxCorners CornersOf(const Vector3& min, const Vector3& max) {
    return {Vector3(min.x, min.y, min.z), Vector3(max.x, min.y, min.z), Vector3(max.x, min.y, max.z),
            Vector3(min.x, min.y, max.z), Vector3(min.x, max.y, min.z), Vector3(max.x, max.y, min.z),
            Vector3(max.x, max.y, max.z), Vector3(min.x, max.y, max.z)};
}

void AddBox(FacetBuilder& b, const BoxCorners& c) {
    // Averaged from the actual corners, so the point stays within boxes whose corners were moved
    // or tapered beforehand.
    Vector3 inside(0.f);
    for (const Vector3& p : c) inside += p / 8.f;
    b.Quad(c[0], c[1], c[2], c[3], inside);
    // Top and bottom are listed in the same turning order although they face opposite ways;
    // `inside` is what tells them apart.
    b.Quad(c[4], c[5], c[6], c[7], inside);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // Corner i + 4 lies above corner i, so each wall runs along the bottom and back along the
        // top. The last wall, i = 3, wraps to corners 3, 0, 4 and 7.
        b.Quad(c[i], c[j], c[j + 4], c[i + 4], inside);
    }
}

// Walls between two rings of equal length (bottom ring `low`, top ring `high`), with caps when asked.
void AddPrism(FacetBuilder& b, const std::vector<Vector3>& low, const std::vector<Vector3>& high, bool capLow,
              bool capHigh) {
    // Both rings must have the same number of corners, at least one, as `high` is indexed by the
    // length of `low`. Corner i of one ring is joined to corner i of the other, so rings that
    // start at different angles would give twisted walls.
    Vector3 lowCentre(0.f), highCentre(0.f);
    for (size_t i = 0; i < low.size(); ++i) {
        lowCentre += low[i] / static_cast<float>(low.size());
        highCentre += high[i] / static_cast<float>(high.size());
    }
    const Vector3 inside = (lowCentre + highCentre) * 0.5f;
    for (size_t i = 0; i < low.size(); ++i) {
        const size_t j = (i + 1) % low.size();
        b.Quad(low[i], low[j], high[j], high[i], inside);
    }
    // An end without a cap stays open, so the caller has to close it with the next prism or a
    // point.
    if (capLow) b.Fan(lowCentre, low, inside);
    if (capHigh) b.Fan(highCentre, high, inside);
}

// Corners of a level polygon at the height of `centre`. With `wobble` set, each radius varies by
// up to half of `noise` and takes one draw per corner; with null the polygon is regular and draws
// nothing.
std::vector<Vector3> Ring(const Vector3& centre, float radius, int corners, float startAngle, Random* wobble,
                          float noise) {
    std::vector<Vector3> ring(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const float a = startAngle + kArtTau * static_cast<float>(i) / static_cast<float>(corners);
        const float r = radius * (1.f + (wobble ? wobble->Range(-0.5f, 0.5f) * noise : 0.f));
        ring[static_cast<size_t>(i)] = centre + Vector3(std::cos(a) * r, 0.f, std::sin(a) * r);
    }
    return ring;
}

// ---- shapes -----------------------------------------------------------------------------------------------------
void BuildRock(FacetBuilder& b, const ArtShapeInput& in) {
    // The ball is centred on the origin, so half of it lies below y = 0, unlike shapes that stand
    // on the ground.
    in.UseColor(b, 0);
    AddLumpyBall(b, in, Vector3(0.f), Vector3(in.part.radius), in.part.noise);
}

// Tiers from the ground up, each narrower by the taper: cones for needles, flattened lumpy balls for leaves. Tiers
// turn and drift a little so no two trees of one recipe's tiers line up.
void BuildCanopy(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    const int layers = p.layers;
    const float h = p.height;
    for (int i = 0; i < layers; ++i) {
        in.UseColor(b, static_cast<size_t>(i));
        // Runs from 0 at the lowest tier to 1 at the highest; a single tier takes 0 and avoids a
        // division by zero. With radius 1, taper 0.5 and three tiers, the radii are 1, 0.75 and
        // 0.5.
        const float along = layers > 1 ? static_cast<float>(i) / static_cast<float>(layers - 1) : 0.f;
        const float radius = p.radius * (1.f - p.taper * along);
        const Vector3 drift(in.random.Range(-1.f, 1.f) * p.noise * radius * 0.2f, 0.f,
                            in.random.Range(-1.f, 1.f) * p.noise * radius * 0.2f);
        if (p.pointed) {
            // Each cone is two steps tall but starts only one step above the last, so neighbours
            // overlap by half. With height 3 and three layers the bases are at 0, 0.75 and 1.5,
            // each cone is 1.5 tall, and the top one ends at exactly 3.
            const float tier = 2.f * h / static_cast<float>(layers + 1);
            const float base = static_cast<float>(i) * h / static_cast<float>(layers + 1);
            const int corners = in.Corners();
            // The polygon looks the same after a turn of one corner step, so a random start within
            // one step covers every distinct position.
            std::vector<Vector3> ring =
                Ring(drift + Vector3(0.f, base, 0.f), radius, corners,
                     in.random.Range(0.f, kArtTau / static_cast<float>(corners)), &in.random, p.noise);
            for (Vector3& q : ring) q.y += in.random.Range(-0.5f, 0.5f) * p.noise * tier * 0.3f;
            const Vector3 apex = drift * 0.5f + Vector3(0.f, base + tier, 0.f);
            // A quarter of the way up the cone. The line above the apex lifts ring corners by at
            // most 0.15 of a tier at noise 1, so this point stays above them and the base still
            // faces down.
            const Vector3 inside = drift + Vector3(0.f, base + tier * 0.25f, 0.f);
            for (size_t k = 0; k < ring.size(); ++k) b.Triangle(ring[k], ring[(k + 1) % ring.size()], apex, inside);
            b.Fan(drift + Vector3(0.f, base, 0.f), ring, inside);
        } else {
            // Sizes the balls so that the lowest touches y = 0 and the highest touches the full
            // height before noise. For height 2 and three layers the half height is 0.5 and the
            // centres are at 0.5, 1 and 1.5; a single layer fills the whole height from the
            // middle.
            const float halfHeight = h / static_cast<float>(layers + 1);
            const float y = layers > 1 ? halfHeight + along * (h - 2.f * halfHeight) : h * 0.5f;
            AddLumpyBall(b, in, drift + Vector3(0.f, y, 0.f), Vector3(radius, halfHeight, radius), p.noise);
        }
    }
}

void BuildTrunk(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    const int corners = in.Corners();
    // Drawn once and used for every ring, so corners line up from layer to layer and the walls do
    // not twist.
    const float start = in.random.Range(0.f, kArtTau);
    Vector3 centre(0.f);
    std::vector<Vector3> below = Ring(centre, p.radius, corners, start, &in.random, p.noise * 0.3f);
    for (int k = 1; k <= p.layers; ++k) {
        in.UseColor(b, static_cast<size_t>(k - 1));
        const float along = static_cast<float>(k) / static_cast<float>(p.layers);
        // The sideways steps add up, so the trunk wanders as it climbs, while y is set afresh from
        // `along` and the last ring lands on the full height.
        centre += Vector3(in.random.Range(-1.f, 1.f), 0.f, in.random.Range(-1.f, 1.f)) * (p.noise * p.radius * 0.5f);
        centre.y = p.height * along;
        std::vector<Vector3> above =
            Ring(centre, p.radius * (1.f - p.taper * along), corners, start, &in.random, p.noise * 0.3f);
        // Only the two outer ends get caps. Between layers the upper ring becomes the next lower
        // one unchanged, so the walls meet without a gap or hidden faces.
        AddPrism(b, below, above, k == 1, k == p.layers);
        below = std::move(above);
    }
}

void BuildPost(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    in.UseColor(b, 0);
    const int corners = in.Corners();
    // Half a corner step turns flat sides, not edges, towards the axes for a four-sided post.
    const float start = kArtTau / static_cast<float>(corners * 2);
    // The point takes 1.5 radii but at most half the height. A post of height 1 and radius 0.1
    // gets 0.15, so its shaft ends at 0.85 and the tip still reaches 1.
    const float point = p.pointed ? std::min(p.height * 0.5f, p.radius * 1.5f) : 0.f;
    const Vector3 lean(in.random.Range(-1.f, 1.f) * p.noise * p.radius, 0.f,
                       in.random.Range(-1.f, 1.f) * p.noise * p.radius);
    const std::vector<Vector3> low = Ring(Vector3(0.f), p.radius, corners, start, nullptr, 0.f);
    const Vector3 topCentre = lean + Vector3(0.f, p.height - point, 0.f);
    const std::vector<Vector3> high =
        Ring(topCentre, p.radius * (1.f - p.taper), corners, start, nullptr, 0.f);
    // A pointed post leaves the shaft open at the top; the triangles below close it on the same
    // ring.
    AddPrism(b, low, high, true, !p.pointed);
    if (!p.pointed) return;
    const Vector3 apex = topCentre + lean * 0.5f + Vector3(0.f, point, 0.f);
    // `topCentre` lies level with the base of the point and under the apex, so it is behind every
    // one of these triangles.
    for (size_t k = 0; k < high.size(); ++k) b.Triangle(high[k], high[(k + 1) % high.size()], apex, topCentre);
}

void BuildPlank(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    const Vector3 half = p.size * 0.5f;
    // Boards lie side by side across z. A depth of 1 with four boards gives 0.25 each, less a gap
    // of 0.02 split between both edges, so the outer boards stop 0.01 short of the nominal size. A
    // single board has no gap.
    const float width = p.size.z / static_cast<float>(p.count);
    const float gap = p.count > 1 ? width * 0.08f : 0.f;
    for (int i = 0; i < p.count; ++i) {
        in.UseColor(b, static_cast<size_t>(i));
        const float z0 = -half.z + width * static_cast<float>(i) + gap * 0.5f;
        BoxCorners c = CornersOf(Vector3(-half.x, -half.y, z0), Vector3(half.x, half.y, z0 + width - gap));
        // Only the top corners move up or down, so undersides stay level whatever the noise.
        for (int k = 4; k < 8; ++k) c[static_cast<size_t>(k)].y += in.random.Range(-0.5f, 0.5f) * p.noise * p.size.y;
        for (BoxCorners::value_type& q : c) q.x += in.random.Range(-0.5f, 0.5f) * p.noise * width * 0.3f;
        AddBox(b, c);
    }
}

void BuildBox(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    in.UseColor(b, 0);
    const Vector3 half = p.size * 0.5f;
    BoxCorners c = CornersOf(-half, half);
    // Based on the shortest side, so a thin box is not turned inside out: at noise 1 a corner
    // moves at most a quarter of that side along each axis, and two opposite corners of an
    // untapered box cannot pass each other.
    const float jitter = p.noise * 0.25f * std::min({p.size.x, p.size.y, p.size.z});
    for (size_t k = 0; k < 8; ++k) {
        // The taper pulls the upper four corners towards the vertical axis and leaves their height
        // alone. It comes before the jitter, so the jitter is the same size at top and bottom.
        if (k >= 4) {
            c[k].x *= 1.f - p.taper;
            c[k].z *= 1.f - p.taper;
        }
        c[k] += Vector3(in.random.Range(-1.f, 1.f), in.random.Range(-1.f, 1.f), in.random.Range(-1.f, 1.f)) * jitter;
    }
    AddBox(b, c);
}

void BuildRoof(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    const float x = p.size.x * 0.5f, y = p.size.y, z = p.size.z * 0.5f;
    // On the axis, low enough to be under the slopes and above the floor for both kinds of roof.
    const Vector3 inside(0.f, y * 0.3f, 0.f);
    const Vector3 a(-x, 0, -z), bb(x, 0, -z), c(x, 0, z), d(-x, 0, z);
    in.UseColor(b, 0);
    if (p.pointed) {
        const Vector3 apex(0.f, y, 0.f);
        b.Triangle(a, bb, apex, inside);
        b.Triangle(bb, c, apex, inside);
        b.Triangle(c, d, apex, inside);
        b.Triangle(d, a, apex, inside);
    } else {
        const Vector3 ridgeBack(0.f, y, -z), ridgeFront(0.f, y, z);
        // The ridge runs along z above x = 0, so the two slopes face -x and +x and the triangular
        // ends face -z and +z.
        b.Quad(a, d, ridgeFront, ridgeBack, inside);
        b.Quad(bb, c, ridgeFront, ridgeBack, inside);
        in.UseColor(b, 1);
        b.Triangle(a, bb, ridgeBack, inside);
        b.Triangle(d, c, ridgeFront, inside);
    }
    // Closes the underside. It takes whichever colour was set last: slot 0 under a pyramid, slot 1
    // with the ends of a gable.
    b.Quad(a, bb, c, d, inside);
}

void BuildFence(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    const float half = p.size.x * 0.5f, h = p.size.y, t = p.size.z;
    // Posts read the part's single `color` directly and the rails go through UseColor, so `colors`
    // can paint the rails alone. The index must already be valid for the palette, as nothing
    // checks it at this point.
    b.SetColor(in.palette[static_cast<size_t>(p.color)], p.shade, in.random);
    for (int i = 0; i < p.count; ++i) {
        // Spreads the posts from end to end: length 4 with three posts gives -2, 0 and 2. A lone
        // post stands in the middle, which also avoids dividing by zero.
        const float x = p.count > 1 ? -half + p.size.x * static_cast<float>(i) / static_cast<float>(p.count - 1) : 0.f;
        const float top = h * (1.f + in.random.Range(-0.5f, 0.5f) * p.noise * 0.3f);
        AddBox(b, CornersOf(Vector3(x - t * 0.5f, 0.f, -t * 0.5f), Vector3(x + t * 0.5f, top, t * 0.5f)));
        const Vector3 apex(x, top + t * 0.6f, 0.f), inside(x, top - t * 0.25f, 0.f);
        const BoxCorners c = CornersOf(Vector3(x - t * 0.5f, top, -t * 0.5f), Vector3(x + t * 0.5f, top, t * 0.5f));
        for (int k = 0; k < 4; ++k) b.Triangle(c[static_cast<size_t>(k)], c[static_cast<size_t>((k + 1) % 4)], apex, inside);
    }
    if (p.count < 2) return;
    in.UseColor(b, 0);
    // Rail heights follow the nominal height, not each post's own varied top. `sag` moves only the
    // lower edge, by at most half of `t`, so that edge stays below the upper one.
    for (const float y : {h * 0.4f, h * 0.78f}) {
        const float sag = in.random.Range(-0.5f, 0.5f) * p.noise * t;
        // Rails end at the centres of the outer posts and are half as deep as the posts, so their
        // ends and faces are buried where they cross.
        AddBox(b, CornersOf(Vector3(-half, y - t * 0.3f + sag, -t * 0.25f), Vector3(half, y + t * 0.3f, t * 0.25f)));
    }
}

// A slab of ground, its top at y = 0 in square cells (`segments` along x), each cell two facets. The top's cells
// take `colors` in patches several cells wide, from a noise field over a coarse lattice (so a lawn reads as tufts
// of lighter and darker grass, not a checkerboard); the outer ring of cells takes the second last colour, a
// darker edge, and the sides and underside the last, the earth under the turf.
void BuildGround(FacetBuilder& b, const ArtShapeInput& in) {
    const ArtPart& p = in.part;
    const int nx = in.Corners();
    // Picks the rows so that cells stay close to square: 8 by 4 with 8 segments gives 4 rows.
    // Beyond the limits of 1 and 64 the cells stretch instead.
    const int nz = std::clamp(static_cast<int>(std::lround(static_cast<float>(nx) * p.size.z / p.size.x)), 1, 64);
    const size_t colors = std::max<size_t>(p.colors.size(), 1);
    // Four colours give patches 0 and 1, ring 2 and earth 3. Two give patch and ring 0 and earth
    // 1; with one or none everything falls on slot 0.
    const size_t earth = colors - 1, ring = colors >= 2 ? colors - 2 : 0, patches = colors >= 3 ? colors - 2 : 1;
    constexpr int kPatchCells = 6;
    // The two extra points cover the partial step at the end and the `i0 + 1` neighbour. For 32
    // cells there are 7 columns, and cell 31 reads columns 5 and 6.
    const int lx = nx / kPatchCells + 2, lz = nz / kPatchCells + 2;
    std::vector<float> lattice(static_cast<size_t>(lx * lz));
    for (float& v : lattice) v = in.random.Range(0.f, 1.f);
    const auto field = [&](int i, int j) {
        const float u = static_cast<float>(i) / kPatchCells, w = static_cast<float>(j) / kPatchCells;
        const int i0 = static_cast<int>(u), j0 = static_cast<int>(w);
        // Smoothed weights flatten the blend near lattice points, so the patches have rounded
        // borders.
        const float fu = SmoothStep(0.f, 1.f, u - static_cast<float>(i0)), fw = SmoothStep(0.f, 1.f, w - static_cast<float>(j0));
        const auto at = [&](int a, int c) { return lattice[static_cast<size_t>(c * lx + a)]; };
        return Lerp(Lerp(at(i0, j0), at(i0 + 1, j0), fu), Lerp(at(i0, j0 + 1), at(i0 + 1, j0 + 1), fu), fw);
    };
    const float hx = p.size.x * 0.5f, hz = p.size.z * 0.5f, depth = p.size.y;
    const auto corner = [&](int i, int j) {
        return Vector3(-hx + p.size.x * static_cast<float>(i) / static_cast<float>(nx), 0.f,
                       -hz + p.size.z * static_cast<float>(j) / static_cast<float>(nz));
    };
    const Vector3 inside(0.f, -depth * 0.5f, 0.f);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const bool edge = i == 0 || j == 0 || i == nx - 1 || j == nz - 1;
            // Cuts the 0 to 1 field into equal bands, with two patches at 0.5. The minimum catches
            // a field of exactly 1, which would otherwise index one past the last patch.
            const auto patch = std::min(static_cast<size_t>(field(i, j) * static_cast<float>(patches)), patches - 1);
            in.UseColor(b, edge ? ring : patch);
            const Vector3 a = corner(i, j), c = corner(i + 1, j + 1);
            // Diagonals alternate, so the facets do not all lean one way.
            const bool flip = (i + j) % 2 == 1;
            // On odd cells the cut joins corners (i + 1, j) and (i, j + 1); on even ones it joins
            // `a` and `c`. Both triangles have to use the same choice or the cell would overlap
            // itself.
            b.Triangle(a, corner(i + 1, j), flip ? corner(i, j + 1) : c, inside);
            b.Triangle(flip ? corner(i + 1, j) : a, c, corner(i, j + 1), inside);
        }
    }
    in.UseColor(b, earth);
    const Vector3 down(0.f, -depth, 0.f);
    const auto side = [&](Vector3 from, Vector3 to) { b.Quad(from, to, to + down, from + down, inside); };
    // Sides are built cell by cell from the same `corner` points as the top, so their upper edges
    // match it corner for corner.
    for (int i = 0; i < nx; ++i) {
        side(corner(i, 0), corner(i + 1, 0));
        side(corner(i, nz), corner(i + 1, nz));
    }
    for (int j = 0; j < nz; ++j) {
        side(corner(0, j), corner(0, j + 1));
        side(corner(nx, j), corner(nx, j + 1));
    }
    b.Quad(corner(0, 0) + down, corner(nx, 0) + down, corner(nx, nz) + down, corner(0, nz) + down, inside);
}

// Strata: slabs stacked to the full height, each outline wandering on its own and every other one set back, so
// ledges and colour bands run along the face. Built with its long side along x and turned when z is longer.
void BuildCliff(FacetBuilder& b, const ArtShapeInput& in, const Matrix4& partTransform) {
    const ArtPart& p = in.part;
    const bool alongZ = p.size.z > p.size.x;
    // The quarter turn is on the right, so it acts on the points before the part's own transform.
    // The half sizes are swapped to match: a 1 by 8 cliff is built 8 long in x and ends up along
    // z.
    if (alongZ) b.SetTransform(partTransform * glm::mat4_cast(AngleAxis(90.f, Vectors::Up)));
    const float hx = (alongZ ? p.size.z : p.size.x) * 0.5f, hz = (alongZ ? p.size.x : p.size.z) * 0.5f;
    const int along = in.Corners();
    const int across = std::max(1, static_cast<int>(std::lround(static_cast<float>(along) * hz / hx)));
    const float slab = p.size.y / static_cast<float>(p.layers);
    const float wander = p.noise * 0.5f * hz;
    for (int i = 0; i < p.layers; ++i) {
        in.UseColor(b, static_cast<size_t>(i));
        const float setBack = (i % 2 ? 0.92f : 1.f) * (1.f - p.taper * static_cast<float>(i) / static_cast<float>(p.layers));
        // Taken from the depth and subtracted from both half sizes, so the ledge is equally wide
        // on all sides. For a cliff 8 by 1 without taper, the second slab shrinks by 0.5 * 0.08 =
        // 0.04 to half sizes of 3.96 and 0.46.
        const float setBackBy = hz * (1.f - setBack);
        const float x = hx - setBackBy, z = hz - setBackBy;
        auto out = [&]() { return in.random.Range(-1.f, 1.f) * wander; };
        std::vector<Vector3> ring;   // south side west to east, east side, north side east to west, west side
        // Each run leaves out its end corner, which the next run adds as its first, so no corner
        // is doubled. The cap code depends on this layout: south starts at 0, east at `along`,
        // north at `along + across` and west at `2 * along + across`.
        for (int k = 0; k < along; ++k) ring.emplace_back(-x + 2.f * x * static_cast<float>(k) / static_cast<float>(along), 0.f, -z - out());
        for (int k = 0; k < across; ++k) ring.emplace_back(x + out(), 0.f, -z + 2.f * z * static_cast<float>(k) / static_cast<float>(across));
        for (int k = 0; k < along; ++k) ring.emplace_back(x - 2.f * x * static_cast<float>(k) / static_cast<float>(along), 0.f, z + out());
        for (int k = 0; k < across; ++k) ring.emplace_back(-x - out(), 0.f, z - 2.f * z * static_cast<float>(k) / static_cast<float>(across));
        const float y0 = slab * static_cast<float>(i), y1 = y0 + slab;
        // Half the length of a line along the middle of the slab. Clamping to it puts each wall's
        // inside point straight behind that wall, where a single centre would see the far walls at
        // a flat angle.
        const float medial = std::max(0.f, x - z);
        for (size_t k = 0; k < ring.size(); ++k) {
            const Vector3 &q0 = ring[k], &q1 = ring[(k + 1) % ring.size()];
            const float cx = std::clamp((q0.x + q1.x) * 0.5f, -medial, medial);
            // Ring points have y = 0, so the factor 0.97 pulls only x and z inwards and each slab
            // leans back towards its top.
            b.Quad(q0 + Vector3(0, y0, 0), q1 + Vector3(0, y0, 0), q1 * 0.97f + Vector3(0, y1, 0),
                   q0 * 0.97f + Vector3(0, y1, 0), Vector3(cx, (y0 + y1) * 0.5f, 0.f));
        }
        // Caps as strips across the slab between the south and north sides, then fans over the short sides.
        for (const bool top : {false, true}) {
            const float y = top ? y1 : y0;
            const float shrink = top ? 0.97f : 1.f;
            const Vector3 inside(0.f, top ? y - slab * 0.5f : y + slab * 0.5f, 0.f);
            // Uses the same shrink and height as the walls, so the caps share their edges. The
            // modulo brings the index just past the west side back to corner 0.
            auto at = [&](size_t k) { return ring[k % ring.size()] * shrink + Vector3(0, y, 0); };
            const size_t a = static_cast<size_t>(along), c = static_cast<size_t>(across);
            for (size_t k = 0; k < a; ++k) {
                // North runs the other way, so the corner across from k is found by counting back
                // from the west corner. With 8 along and 1 across, k = 0 pairs corners 0 and 1
                // with 17 and 16, and k = 7 pairs 7 and 8 with 10 and 9.
                const size_t s0 = k, s1 = k + 1, n0 = 2 * a + c - k, n1 = 2 * a + c - k - 1;
                b.Quad(at(s0), at(s1), at(n1), at(n0), inside);
            }
            const Vector3 east = (at(a) + at(a + c)) * 0.5f, west = (at(0) + at(2 * a + c)) * 0.5f;
            // With one step across, the short side is already the end of the last strip and a fan
            // on it would have no area, so it is skipped.
            for (size_t k = 0; c > 1 && k < c; ++k) {
                b.Triangle(east, at(a + k), at(a + k + 1), inside);
                b.Triangle(west, at(2 * a + c + k), at(2 * a + c + k + 1), inside);
            }
        }
    }
    // Leaves the builder on the part's own transform, so the quarter turn does not carry over to
    // what is added next.
    b.SetTransform(partTransform);
}

}  // namespace

// Only the cliff receives `partTransform`, as it alone replaces the builder's transform. There is
// no default case, so a shape missing from the switch adds no facets.
void BuildArtShape(FacetBuilder& builder, const ArtShapeInput& in, const Matrix4& partTransform) {
    switch (in.part.shape) {
    case ArtShape::Rock: BuildRock(builder, in); break;
    case ArtShape::Canopy: BuildCanopy(builder, in); break;
    case ArtShape::Trunk: BuildTrunk(builder, in); break;
    case ArtShape::Post: BuildPost(builder, in); break;
    case ArtShape::Plank: BuildPlank(builder, in); break;
    case ArtShape::Box: BuildBox(builder, in); break;
    case ArtShape::Roof: BuildRoof(builder, in); break;
    case ArtShape::Fence: BuildFence(builder, in); break;
    case ArtShape::Cliff: BuildCliff(builder, in, partTransform); break;
    case ArtShape::Ground: BuildGround(builder, in); break;
    }
}

}  // namespace engine
