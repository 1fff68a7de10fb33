/*
 * Turns corners given in a shape's own space into flat-shaded vertices that no two triangles
 * share. Triangle, Quad and Fan each draw one colour and hand their triangles to Emit, which
 * transforms, orients and appends them. The transform and colour in force are baked in at that
 * moment, so both must be set before the corners arrive. Finish moves the collected lists into a
 * Mesh.
 */
#include "engine/artkit/FacetBuilder.h"

namespace engine {

void FacetBuilder::SetColor(const Color& color, float shade, Random& random) {
    m_color = color;
    m_shade = shade;
    // Kept by address and drawn from at each later facet, so the generator must outlive them.
    m_random = &random;
}

uint32_t FacetBuilder::NextFacetColor() {
    if (m_shade <= 0.f || !m_random) return PackColor(m_color);
    // One factor for all three channels keeps the hue: a shade of 0.1 scales them by 0.9 to 1.1.
    const float k = 1.f + m_random->Range(-m_shade, m_shade);
    return PackColor(Color(m_color.r * k, m_color.g * k, m_color.b * k, m_color.a));
}

void FacetBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside) {
    Emit(a, b, c, inside, NextFacetColor());
}

void FacetBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                        const Vector3& inside) {
    const uint32_t color = NextFacetColor();
    Emit(a, b, c, inside, color);
    Emit(a, c, d, inside, color);
}

void FacetBuilder::Fan(const Vector3& centre, const std::vector<Vector3>& ring, const Vector3& inside) {
    const uint32_t color = NextFacetColor();
    for (size_t i = 0; i < ring.size(); ++i) Emit(centre, ring[i], ring[(i + 1) % ring.size()], inside, color);
}

void FacetBuilder::Emit(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, uint32_t color) {
    const Vector3 pa(m_transform * Vector4(a, 1.f));
    Vector3 pb(m_transform * Vector4(b, 1.f));
    Vector3 pc(m_transform * Vector4(c, 1.f));
    const Vector3 in(m_transform * Vector4(inside, 1.f));
    Vector3 face = Cross(pb - pa, pc - pa);
    const float area = Magnitude(face);
    // Noise and tapering can fold a corner onto its neighbour or into line with the others; such a sliver has
    // no area to show and no normal worth the name.
    if (area <= 1e-6f * (SqrMagnitude(pb - pa) + SqrMagnitude(pc - pa))) return;
    // A negative dot means the normal points towards the inside point. Swapping two corners
    // reverses the winding, and the normal is negated to match.
    if (Dot(face, (pa + pb + pc) / 3.f - in) < 0.f) {
        std::swap(pb, pc);
        face = -face;
    }
    const Vector3 normal = face / area;
    const auto base = static_cast<uint32_t>(m_vertices.size());
    for (const Vector3& p : {pa, pb, pc}) m_vertices.push_back(MeshVertex{p, normal, Vector2(0.f), color});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
}

Mesh FacetBuilder::Finish() {
    Mesh mesh(std::move(m_vertices), std::move(m_indices));
    // A moved-from vector has no promised contents; clearing makes the next mesh's indices start
    // at 0 again.
    m_vertices.clear();
    m_indices.clear();
    return mesh;
}

}  // namespace engine
