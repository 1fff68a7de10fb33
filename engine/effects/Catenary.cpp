/*
 * Hangs a wire between two objects and shows it as a line or as a mesh of repeated primitives.
 * Start chooses the primitive and builds the wire once; LateUpdate builds it again after a move if
 * autoRegnerate is set. Regenerate stores the matrices that Moved compares against, has WirePoints
 * sample the curve into m_points in world space, and passes the points to the LineRenderer or to
 * BuildMesh, which makes one stretched primitive per segment.
 */
#include "engine/effects/Catenary.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

namespace {

// A wire longer than this many points is a content mistake (a resolution far too fine), not something to draw.
constexpr float kMaxPoints = 4096;

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return std::make_shared<const Mesh>(Primitives::Sphere(8, 5));
        case PrimitiveType::Capsule: return std::make_shared<const Mesh>(Primitives::Capsule(8, 2));
        case PrimitiveType::Cylinder: return std::make_shared<const Mesh>(Primitives::Cylinder(8));
        default: return std::make_shared<const Mesh>(Primitives::Cube());
    }
}

}  // namespace

void Catenary::Describe(Fields<Catenary>& f) {
    f("p1", &Catenary::p1)("p2", &Catenary::p2)("wireResolution", &Catenary::wireResolution)(
        "wireCatenary", &Catenary::wireCatenary)("wireRadius", &Catenary::wireRadius)(
        "useLineRenderer", &Catenary::useLineRenderer)("primitive", &Catenary::primitive)(
        "autoRegnerate", &Catenary::autoRegnerate);
}

// Spaces points by `resolution` along the straight line and lowers them by the sag. The last gap
// takes the remainder: 1.05 m at 0.1 m gives 11 points, the tenth at 0.9 and the last at 1.05.
// Ends closer than one step give a single point, and unusable input leaves `out` empty.
void Catenary::WirePoints(const Vector3& from, const Vector3& to, float resolution, float a, std::vector<Vector3>& out) {
    out.clear();
    const float length = Distance(from, to);
    // Written as negations so that NaN is refused too.
    if (!(resolution > 0.f) || !(a > 0.f) || !std::isfinite(length)) return;
    // In single precision, as designers reckon it: 1 m at 0.1 m is 11 points, not 10.9999 rounded down.
    const float count = std::floor(length / resolution + 1.f);
    // Must precede the cast, as converting a float too large for size_t is undefined.
    if (!(count <= kMaxPoints)) return;
    const auto n = static_cast<size_t>(count);
    const Vector3 direction = length > 1e-5f ? (to - from) / length : Vector3(0.f);
    // The curve's height at both ends. Subtracting it makes the sag 0 there and negative between:
    // for length 2 and a = 1, the middle lies at 1 - 1.543 = -0.543. A smaller `a` hangs deeper.
    const float deepest = a * std::cosh(length / (2.f * a));
    out.resize(n);
    out[0] = from;
    for (size_t i = 1; i + 1 < n; ++i) {
        const float m = resolution * static_cast<float>(i);
        out[i] = from + direction * m + Vector3(0.f, a * std::cosh((m - length * 0.5f) / a) - deepest, 0.f);
    }
    out[n - 1] = to;
}

void Catenary::Start() {
    if (!useLineRenderer) {
        m_primitiveMesh = PrimitiveMesh(primitive);
        m_primitiveHeight = primitive == PrimitiveType::Capsule || primitive == PrimitiveType::Cylinder ? 2.f : 1.f;
    }
    // Only reports; Regenerate still runs and ends up with no points.
    if (!(wireResolution > 0.f) || !(wireCatenary > 0.f)) {
        Log::Error("Catenary on {}: wireResolution {} and wireCatenary {} must be above 0", GetGameObject().Name(),
                   wireResolution, wireCatenary);
    }
    Regenerate();
}

void Catenary::LateUpdate() {
    if (autoRegnerate && Moved()) Regenerate();
}

// This object's own matrix counts as well, because the mesh is stored in its local space.
bool Catenary::Moved() const {
    const GameObject* a = p1.Get();
    const GameObject* b = p2.Get();
    return a && b &&
           (a->GetTransform().WorldMatrix() != m_builtFrom[0] || b->GetTransform().WorldMatrix() != m_builtFrom[1] ||
            GetTransform().WorldMatrix() != m_builtFrom[2]);
}

void Catenary::Regenerate() {
    const GameObject* a = p1.Get();
    const GameObject* b = p2.Get();
    if (!a || !b) return;   // the previous wire stays
    m_builtFrom[0] = a->GetTransform().WorldMatrix();
    m_builtFrom[1] = b->GetTransform().WorldMatrix();
    m_builtFrom[2] = GetTransform().WorldMatrix();
    WirePoints(a->GetTransform().Position(), b->GetTransform().Position(), wireResolution, wireCatenary, m_points);
    if (useLineRenderer) {
        if (LineRenderer* line = GetComponent<LineRenderer>()) line->m_positions = m_points;
        return;
    }
    BuildMesh();
}

void Catenary::BuildMesh() {
    if (!m_primitiveMesh) return;
    const std::vector<MeshVertex>& shape = m_primitiveMesh->Vertices();
    const std::vector<uint32_t>& triangles = m_primitiveMesh->Indices();
    // Guards the unsigned subtraction, which would wrap around for an empty list.
    const size_t segments = m_points.size() > 1 ? m_points.size() - 1 : 0;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(segments * shape.size());
    indices.reserve(segments * triangles.size());
    const Matrix4& toLocal = GetTransform().WorldToLocalMatrix();
    const Vector3 lift(0.f, m_primitiveHeight * 0.5f, 0.f);   // the shape's base on the segment's start
    for (size_t i = 0; i < segments; ++i) {
        const Vector3 segment = m_points[i + 1] - m_points[i];
        const float length = Magnitude(segment);
        const Quaternion rotation = FromToRotation(Vector3(0.f, 1.f, 0.f), length > 0.f ? segment / length : Vector3(0.f, 1.f, 0.f));
        // Stretches the shape to the segment: 0.1 m with a height of 2 gives 0.05. The lift is
        // added before scaling, so the base stays on the segment's start.
        const Vector3 scale(2.f * wireRadius, length / m_primitiveHeight, 2.f * wireRadius);
        const auto base = static_cast<uint32_t>(vertices.size());
        for (const MeshVertex& v : shape) {
            const Vector3 world = m_points[i] + rotation * (scale * (v.position + lift));
            vertices.push_back({Vector3(toLocal * Vector4(world, 1.f)), rotation * v.normal, v.uv, v.color});
        }
        for (uint32_t index : triangles) indices.push_back(base + index);
    }
    // The collider copies the indices and reads the vertices, so it has to come before both are
    // moved into the mesh.
    if (MeshCollider* collider = GetComponent<MeshCollider>()) {
        std::vector<Vector3> positions;
        positions.reserve(vertices.size());
        for (const MeshVertex& v : vertices) positions.push_back(v.position);
        collider->SetMesh(std::move(positions), indices);
    }
    m_mesh = std::make_shared<const Mesh>(std::move(vertices), std::move(indices));
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(m_mesh);
}

}  // namespace engine
