#pragma once
// A wire or rope sagging between two end points along a catenary (y = a cosh(x / a)), drawn as a line through
// its points or as a mesh of one stretched primitive per segment (which can also be its collider). With
// autoRegnerate it follows its end points: the wire is rebuilt after the frame's updates whenever an end point or
// the object itself has moved.

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;

enum class PrimitiveType : int32_t { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };
template <> struct EnumNames<PrimitiveType> {
    static constexpr std::pair<PrimitiveType, std::string_view> values[] = {
        {PrimitiveType::Sphere, "Sphere"},     {PrimitiveType::Capsule, "Capsule"}, {PrimitiveType::Cylinder, "Cylinder"},
        {PrimitiveType::Cube, "Cube"},         {PrimitiveType::Plane, "Plane"},     {PrimitiveType::Quad, "Quad"}};
};

class Catenary final : public Component {
public:
    static void Describe(Fields<Catenary>& f);
    Ref<GameObject> p1;   // the end points
    Ref<GameObject> p2;
    float wireResolution = 0.1f;   // metres between points along the straight line, > 0
    float wireCatenary = 10.f;     // the catenary's a: larger sags less, > 0
    float wireRadius = 0.02f;      // the mesh wire's radius
    bool useLineRenderer = false;  // draw with the line renderer on this object instead of a mesh
    PrimitiveType primitive = PrimitiveType::Cube;   // Plane and Quad are drawn as Cube
    bool autoRegnerate = true;

    // The wire's points from p1 to p2 (empty while an end point is missing).
    static void WirePoints(const Vector3& from, const Vector3& to, float resolution, float a, std::vector<Vector3>& out);

    void Start() override;
    void LateUpdate() override;
    void Regenerate();
    const std::vector<Vector3>& Points() const { return m_points; }
    const Mesh* WireMesh() const { return m_mesh.get(); }

private:
    void BuildMesh();
    bool Moved() const;

    std::shared_ptr<const Mesh> m_primitiveMesh;
    float m_primitiveHeight = 1.f;
    std::vector<Vector3> m_points;
    std::shared_ptr<const Mesh> m_mesh;
    Matrix4 m_builtFrom[3] {};   // p1, p2 and this object as last built
};

}  // namespace engine
