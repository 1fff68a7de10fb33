#include "engine/physics/FlatRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Point2 {
    double u, v;
};

// Whether the directed rim edge from -> to runs along one side of the rectangle, anticlockwise around it.
bool RunsAnticlockwiseAlongRim(Point2 from, Point2 to, const double lo[2], const double hi[2]) {
    if (from.v == lo[1] && to.v == lo[1]) return to.u > from.u;
    if (from.u == hi[0] && to.u == hi[0]) return to.v > from.v;
    if (from.v == hi[1] && to.v == hi[1]) return to.u < from.u;
    if (from.u == lo[0] && to.u == lo[0]) return to.v < from.v;
    return false;
}

}  // namespace

// The proof of the tiling: all triangles turn the same way in the plane, every inner edge is met once in each
// direction, and what is left (the rim) runs once anticlockwise around the rectangle. Then the triangles cover the
// rectangle a whole number of times everywhere; their summed area equal to its area makes that number one.
std::optional<FlatRegion> FindFlatRegion(std::span<const float> vertices, std::span<const int> indices) {
    if (indices.empty() || indices.size() % 3 != 0) return std::nullopt;
    const size_t vertexCount = vertices.size() / 3;
    float lo[3], hi[3];
    std::fill(lo, lo + 3, std::numeric_limits<float>::infinity());
    std::fill(hi, hi + 3, -std::numeric_limits<float>::infinity());
    for (int index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) return std::nullopt;
        for (int k = 0; k < 3; ++k) {
            const float c = vertices[3 * static_cast<size_t>(index) + k];
            if (!std::isfinite(c)) return std::nullopt;
            lo[k] = std::min(lo[k], c);
            hi[k] = std::max(hi[k], c);
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (hi[k] - lo[k] < hi[axis] - lo[axis]) axis = k;
    }
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const double size = std::max(hi[u] - lo[u], hi[v] - lo[v]);
    // Float noise of a flat mesh stays far below this; a real slope or step is far above it.
    if (!(size > 0.0) || hi[axis] - lo[axis] > 1e-6 * size) return std::nullopt;
    const double rectLo[2] = {lo[u], lo[v]}, rectHi[2] = {hi[u], hi[v]};
    const double rectArea = (rectHi[0] - rectLo[0]) * (rectHi[1] - rectLo[1]);
    if (!(rectArea > 0.0)) return std::nullopt;

    // Vertices at the same place are one corner, whatever their index.
    std::map<std::pair<float, float>, int> corners;
    std::vector<Point2> points;
    std::vector<int> cornerOf(vertexCount, -1);
    auto cornerAt = [&](int index) {
        int& known = cornerOf[static_cast<size_t>(index)];
        if (known >= 0) return known;
        const float pu = vertices[3 * static_cast<size_t>(index) + u];
        const float pv = vertices[3 * static_cast<size_t>(index) + v];
        auto [it, added] = corners.try_emplace({pu, pv}, static_cast<int>(points.size()));
        if (added) points.push_back({pu, pv});
        known = it->second;
        return known;
    };

    std::map<std::pair<int, int>, int> edges;   // (low, high) corner: +1 per pass low -> high, -1 per pass back
    double area = 0.0;
    int turn = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        const int c[3] = {cornerAt(indices[i]), cornerAt(indices[i + 1]), cornerAt(indices[i + 2])};
        const Point2 a = points[c[0]], b = points[c[1]], d = points[c[2]];
        const double cross = (b.u - a.u) * (d.v - a.v) - (b.v - a.v) * (d.u - a.u);
        if (cross == 0.0) return std::nullopt;
        const int sign = cross > 0.0 ? 1 : -1;
        if (turn != 0 && sign != turn) return std::nullopt;
        turn = sign;
        area += std::fabs(cross) * 0.5;
        for (int e = 0; e < 3; ++e) {
            const int from = c[e], to = c[(e + 1) % 3];
            edges[{std::min(from, to), std::max(from, to)}] += from < to ? 1 : -1;
        }
    }
    for (const auto& [edge, passes] : edges) {
        if (passes == 0) continue;
        if (passes != 1 && passes != -1) return std::nullopt;
        Point2 from = points[edge.first], to = points[edge.second];
        if ((passes < 0) != (turn < 0)) std::swap(from, to);   // as if the triangles turned anticlockwise
        if (!RunsAnticlockwiseAlongRim(from, to, rectLo, rectHi)) return std::nullopt;
    }
    if (std::fabs(area - rectArea) > 1e-5 * rectArea) return std::nullopt;

    FlatRegion region;
    region.axis = axis;
    region.height = 0.5f * (lo[axis] + hi[axis]);
    region.min[0] = lo[u];
    region.min[1] = lo[v];
    region.max[0] = hi[u];
    region.max[1] = hi[v];
    return region;
}

}  // namespace engine
