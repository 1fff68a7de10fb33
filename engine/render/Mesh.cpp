/*
 * Builds triangle meshes and merges them. Append does the geometry work: it transforms, tints and
 * re-indexes another mesh's triangles and grows the bounds to fit. Combine runs it over a part
 * list, once for full detail and once for low, and Link stores Combine's result in a mesh loaded
 * from content. Constructing or copying a mesh gives it a fresh id, while Append and Link leave
 * the id as it is.
 */
#include "engine/render/Mesh.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>

namespace engine {
namespace {
// The counter is atomic, so meshes constructed on different threads still get different ids.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next {1};
    return next++;
}

// Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Clamping
// first keeps a channel above 1 from overflowing the byte.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255.f + 0.5f); }
}  // namespace

uint32_t PackColor(const Color& c) {
    return static_cast<uint32_t>(ToByte(c.r)) | static_cast<uint32_t>(ToByte(c.g)) << 8 |
           static_cast<uint32_t>(ToByte(c.b)) << 16 | static_cast<uint32_t>(ToByte(c.a)) << 24;
}

Color UnpackColor(uint32_t rgba) {
    return Color(static_cast<float>(rgba & 0xff) / 255.f, static_cast<float>((rgba >> 8) & 0xff) / 255.f,
                 static_cast<float>((rgba >> 16) & 0xff) / 255.f, static_cast<float>(rgba >> 24) / 255.f);
}

void MeshPart::Describe(Fields<MeshPart>& f) {
    f("mesh", &MeshPart::mesh)("position", &MeshPart::position)("rotation", &MeshPart::rotation)(
        "scale", &MeshPart::scale)("color", &MeshPart::color);
}

void Mesh::Describe(Fields<Mesh>& f) { f("parts", &Mesh::m_parts); }

Mesh::Mesh() : m_id(NextMeshId()) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_id(NextMeshId()) {
    // With no vertices there is no first position to start the box from, so the bounds keep their
    // default.
    if (m_vertices.empty()) return;
    Vector3 min = m_vertices[0].position, max = min;
    for (const MeshVertex& v : m_vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
    m_bounds = Bounds::FromMinMax(min, max);
}

// A copy is a new mesh as far as GPU caches go: it may be changed independently.
Mesh::Mesh(const Mesh& other)
    : m_parts(other.m_parts), m_vertices(other.m_vertices), m_indices(other.m_indices), m_bounds(other.m_bounds),
      m_lowDetail(other.m_lowDetail), m_id(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    m_parts = other.m_parts;
    m_vertices = other.m_vertices;
    m_indices = other.m_indices;
    m_bounds = other.m_bounds;
    m_lowDetail = other.m_lowDetail;
    m_id = NextMeshId();
    return *this;
}

Mesh Mesh::Combine(const std::vector<MeshPart>& parts) {
    Mesh combined;
    combined.m_parts = parts;
    Mesh low;
    bool allHaveLowDetail = !parts.empty();
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        // Applied right to left: the part is scaled, then rotated, then moved, so its position is
        // not affected by its own scale.
        const Matrix4 transform = glm::translate(Matrix4(1.f), part.position) * glm::mat4_cast(part.rotation) *
                                  glm::scale(Matrix4(1.f), part.scale);
        combined.Append(*part.mesh, transform, part.color);
        const Mesh* partLow = part.mesh->LowDetail();
        allHaveLowDetail = allHaveLowDetail && partLow;
        if (partLow) low.Append(*partLow, transform, part.color);
    }
    // A low version lacking some part would make that part vanish at a distance, so the partial
    // result is dropped unless every mesh had one.
    if (allHaveLowDetail) combined.m_lowDetail = std::make_shared<const Mesh>(std::move(low));
    return combined;
}

void Mesh::Link(DecodeContext& context) {
    DecodeContext::Scope parts(context, "parts");
    if (m_parts.empty()) context.Fail("expected at least one part");
    for (size_t i = 0; i < m_parts.size(); ++i) {
        DecodeContext::Scope part(context, i);
        if (!m_parts[i].mesh) {
            DecodeContext::Scope mesh(context, "mesh");
            context.Fail("expected a mesh name");
        }
    }
    // Combine skips parts without a mesh, so it can run even if a failure reported above returned
    // here.
    Mesh combined = Combine(m_parts);
    m_vertices = std::move(combined.m_vertices);
    m_indices = std::move(combined.m_indices);
    m_bounds = combined.m_bounds;
    m_lowDetail = std::move(combined.m_lowDetail);
}

void Mesh::Append(const Mesh& other, const Matrix4& transform, const Color& color) {
    const auto& vertices = other.Vertices();
    const auto& indices = other.Indices();
    if (vertices.empty()) return;
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A negative determinant means the transform mirrors, as scale (-1, 1, 1) does, which reverses
    // the winding of each triangle.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    const bool wasEmpty = m_vertices.empty();
    // The other mesh's indices count from its own first vertex. If 24 vertices are here already,
    // its index 0 becomes 24.
    const auto base = static_cast<uint32_t>(m_vertices.size());

    // An empty mesh starts from an inside-out box, so the first vertex sets both corners and the
    // default bounds do not leak into the result.
    Vector3 min = wasEmpty ? Vector3(kInfinity) : m_bounds.Min();
    Vector3 max = wasEmpty ? Vector3(-kInfinity) : m_bounds.Max();
    m_vertices.reserve(m_vertices.size() + vertices.size());
    for (MeshVertex v : vertices) {
        v.position = Vector3(transform * Vector4(v.position, 1.f));
        v.normal = Normalized(normalMatrix * v.normal);
        v.color = PackColor(UnpackColor(v.color) * color);
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
        m_vertices.push_back(v);
    }
    m_bounds = Bounds::FromMinMax(min, max);
    m_indices.reserve(m_indices.size() + indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        m_indices.push_back(base + indices[i]);
        // Swapping the last two corners undoes the reversal a mirroring transform causes.
        m_indices.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        m_indices.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace engine
