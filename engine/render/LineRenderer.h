#pragma once
// A polyline drawn as a camera-facing ribbon (aim lines, ropes, range circles). Unlit; colour and width are
// interpolated from the first point to the last.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class LineRenderer final : public Component {
public:
    static void Describe(Fields<LineRenderer>& f);
    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;     // false: positions are local to the object's transform
    bool m_loop = false;             // joins the last point back to the first
    float m_startWidth = 0.1f;       // metres
    float m_endWidth = 0.1f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();

    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    // The points in world space, the first one repeated at the end of a loop.
    void WorldPositions(std::vector<Vector3>& out) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
