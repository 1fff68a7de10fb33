#pragma once
// Collects flat-shaded triangles: every triangle has its own three vertices with the face's normal and one colour,
// so a low-poly mesh reads as facets under any light. Shapes hand in corners in their own space and a point inside
// the solid; the builder moves them by the current transform and turns each triangle to face away from that
// point, so shape code never has to get the winding right by hand (and a mirroring transform cannot flip it).

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

class FacetBuilder {
public:
    // Moves every corner handed in after this call.
    void SetTransform(const Matrix4& transform) { m_transform = transform; }
    // The colour of the facets that follow; each facet's brightness varies by up to ±shade, drawn from `random`.
    void SetColor(const Color& color, float shade, Random& random);

    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside);
    // Two triangles of one facet colour (a b c, a c d).
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& inside);
    // A fan around `centre` over a closed ring of corners.
    void Fan(const Vector3& centre, const std::vector<Vector3>& ring, const Vector3& inside);

    size_t TriangleCount() const { return m_indices.size() / 3; }
    Mesh Finish();

private:
    void Emit(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, uint32_t color);
    uint32_t NextFacetColor();

    Matrix4 m_transform {1.f};
    Color m_color = Color::White();
    float m_shade = 0.f;
    Random* m_random = nullptr;
    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

}  // namespace engine
