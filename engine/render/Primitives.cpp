#include "engine/render/Primitives.h"

#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// Collects vertices and triangles. Quads and grids take their corners as seen from the front: top-left,
// top-right, bottom-right, bottom-left, which is the clockwise order the renderer treats as front facing.
class MeshWriter {
public:
    uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        m_vertices.push_back({position, normal, uv, 0xffffffffu});
        return static_cast<uint32_t>(m_vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { m_indices.insert(m_indices.end(), {a, b, c}); }
    void Quad(uint32_t topLeft, uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft) {
        Triangle(topLeft, topRight, bottomRight);
        Triangle(topLeft, bottomRight, bottomLeft);
    }

    // A flat rectangle facing `normal`, `up` being its top edge direction seen from the front; cells × cells.
    void Grid(const Vector3& center, const Vector3& normal, const Vector3& up, float width, float height, int cells) {
        const Vector3 right = Cross(normal, up);   // seen from the front (looking along -normal)
        const uint32_t first = static_cast<uint32_t>(m_vertices.size());
        const int n = std::max(cells, 1);
        for (int row = 0; row <= n; ++row) {   // top to bottom
            for (int column = 0; column <= n; ++column) {
                const float u = static_cast<float>(column) / static_cast<float>(n);
                const float v = static_cast<float>(row) / static_cast<float>(n);
                const Vector3 p = center + right * ((u - 0.5f) * width) + up * ((0.5f - v) * height);
                Vertex(p, normal, {u, 1.f - v});
            }
        }
        const auto stride = static_cast<uint32_t>(n + 1);
        for (uint32_t row = 0; row < static_cast<uint32_t>(n); ++row) {
            for (uint32_t column = 0; column < static_cast<uint32_t>(n); ++column) {
                const uint32_t tl = first + row * stride + column;
                Quad(tl, tl + 1, tl + stride + 1, tl + stride);
            }
        }
    }

    // A surface of revolution about +Y. The profile runs from top to bottom; each ring is (radius, height,
    // normal in the radial/up plane). Around the axis the angle grows from +X towards +Z, which reads left to
    // right from outside, so ring i / ring i+1 give the top and bottom rows of each quad.
    struct Ring {
        float radius;
        float y;
        Vector2 normal;   // (radial, up)
    };
    void Revolve(const std::vector<Ring>& profile, int segments) {
        const uint32_t first = static_cast<uint32_t>(m_vertices.size());
        const auto stride = static_cast<uint32_t>(segments + 1);   // the seam is doubled for its texture u
        for (size_t i = 0; i < profile.size(); ++i) {
            const Ring& ring = profile[i];
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / static_cast<float>(segments);
                const float angle = u * 2.f * kPi;
                const Vector3 radial(std::cos(angle), 0.f, std::sin(angle));
                const Vector3 normal = Normalized(radial * ring.normal.x + Vectors::Up * ring.normal.y);
                const float v = 1.f - static_cast<float>(i) / static_cast<float>(profile.size() - 1);
                Vertex(radial * ring.radius + Vectors::Up * ring.y, normal, {u, v});
            }
        }
        for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
            for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
                const uint32_t tl = first + i * stride + s, tr = tl + 1, bl = tl + stride, br = bl + 1;
                // A ring of radius 0 is a point (a pole or a tip): one of the quad's triangles would have no area.
                if (profile[i].radius == 0.f) {
                    Triangle(tl, br, bl);
                } else if (profile[i + 1].radius == 0.f) {
                    Triangle(tl, tr, br);
                } else {
                    Quad(tl, tr, br, bl);
                }
            }
        }
    }

    // A disc at height y facing up (+Y) or down.
    void Disc(float y, float radius, bool facingUp, int segments) {
        const Vector3 normal = facingUp ? Vectors::Up : -Vectors::Up;
        const uint32_t center = Vertex({0.f, y, 0.f}, normal, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m_vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.f * kPi;
            const Vector3 radial(std::cos(angle), 0.f, std::sin(angle));
            Vertex(radial * radius + Vector3(0.f, y, 0.f), normal, {0.5f + radial.x * 0.5f, 0.5f + radial.z * 0.5f});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // Seen from above the angle runs anticlockwise, so an upward disc takes its rim backwards.
            if (facingUp) {
                Triangle(center, first + s + 1, first + s);
            } else {
                Triangle(center, first + s, first + s + 1);
            }
        }
    }

    Mesh Finish() { return Mesh(std::move(m_vertices), std::move(m_indices)); }

private:
    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

// Rings of a hemisphere of radius r centred at height cy, from its pole to its equator (top) or the other way.
void AddHemisphere(std::vector<MeshWriter::Ring>& profile, float r, float cy, int rings, bool top) {
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rings) * 0.5f * kPi;
        const float theta = top ? t : 0.5f * kPi + t;   // from the top pole
        const float radial = std::sin(theta), up = std::cos(theta);
        profile.push_back({k == 0 && top ? 0.f : (k == rings && !top ? 0.f : r * radial), cy + r * up, {radial, up}});
    }
}

}  // namespace

namespace Primitives {

Mesh Cube() {
    MeshWriter w;
    const Vector3 axes[6][2] = {
        {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    };
    for (const auto& [normal, up] : axes) w.Grid(normal * 0.5f, normal, up, 1.f, 1.f, 1);
    return w.Finish();
}

Mesh Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<MeshWriter::Ring> profile;
    for (int k = 0; k <= rings; ++k) {
        const float theta = static_cast<float>(k) / static_cast<float>(rings) * kPi;
        const float radial = std::sin(theta), up = std::cos(theta);
        profile.push_back({k == 0 || k == rings ? 0.f : 0.5f * radial, 0.5f * up, {radial, up}});
    }
    MeshWriter w;
    w.Revolve(profile, segments);
    return w.Finish();
}

Mesh Cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshWriter w;
    w.Revolve({{0.5f, 1.f, {1.f, 0.f}}, {0.5f, -1.f, {1.f, 0.f}}}, segments);
    w.Disc(1.f, 0.5f, true, segments);
    w.Disc(-1.f, 0.5f, false, segments);
    return w.Finish();
}

Mesh Capsule(int segments, int ringsPerCap) {
    segments = std::max(segments, 3);
    ringsPerCap = std::max(ringsPerCap, 1);
    std::vector<MeshWriter::Ring> profile;
    AddHemisphere(profile, 0.5f, 0.5f, ringsPerCap, true);
    AddHemisphere(profile, 0.5f, -0.5f, ringsPerCap, false);
    MeshWriter w;
    w.Revolve(profile, segments);
    return w.Finish();
}

Mesh Cone(int segments) {
    segments = std::max(segments, 3);
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const Vector2 slant = glm::normalize(Vector2(1.f, 0.5f));
    MeshWriter w;
    w.Revolve({{0.f, 0.5f, slant}, {0.5f, -0.5f, slant}}, segments);
    w.Disc(-0.5f, 0.5f, false, segments);
    return w.Finish();
}

Mesh Plane(int cellsPerSide) {
    MeshWriter w;
    w.Grid(Vectors::Zero, Vectors::Up, Vectors::Forward, 10.f, 10.f, cellsPerSide);
    return w.Finish();
}

Mesh Quad() {
    MeshWriter w;
    w.Grid(Vectors::Zero, -Vectors::Forward, Vectors::Up, 1.f, 1.f, 1);
    return w.Finish();
}

}  // namespace Primitives

void AddPrimitiveMeshes(ContentLibrary& library) {
    const auto add = [&](const char* name, Mesh mesh, std::optional<Mesh> lowDetail = std::nullopt) {
        if (lowDetail) mesh.SetLowDetail(std::make_shared<const Mesh>(std::move(*lowDetail)));
        library.Add<Mesh>(name, std::make_shared<const Mesh>(std::move(mesh)));
    };
    add("cube", Primitives::Cube());
    add("sphere", Primitives::Sphere(), Primitives::Sphere(8, 6));
    add("cylinder", Primitives::Cylinder(), Primitives::Cylinder(8));
    add("capsule", Primitives::Capsule(), Primitives::Capsule(8, 2));
    add("cone", Primitives::Cone(), Primitives::Cone(8));
    add("plane", Primitives::Plane());
    add("quad", Primitives::Quad());
}

}  // namespace engine
