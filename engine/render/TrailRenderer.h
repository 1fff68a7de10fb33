#pragma once
// A ribbon left behind a moving object (a swung weapon, a thrown item). Points are dropped every
// m_minVertexDistance metres and fade out over m_time seconds of game time; the newest point follows the object.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <deque>

namespace engine {

class TrailRenderer final : public Component {
public:
    static void Describe(Fields<TrailRenderer>& f);
    float m_time = 0.5f;               // seconds a point lives, > 0
    float m_minVertexDistance = 0.1f;  // metres between recorded points
    float m_startWidth = 0.2f;         // metres at the object
    float m_endWidth = 0.f;            // metres at the tail
    Color m_startColor = Color::White();
    Color m_endColor = Color::White().WithAlpha(0.f);
    bool m_emitting = true;            // false: no new points; the trail shrinks away

    struct Point {
        Vector3 position;
        double time;   // game time it was recorded
    };
    // Recorded points, oldest first. While emitting, the drawn trail runs on from the last one to the object.
    const std::deque<Point>& Points() const { return m_points; }
    void Clear() { m_points.clear(); }
    // 0 for a point just recorded, 1 for one about to expire.
    float AgeFraction(const Point& point) const;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::deque<Point> m_points;
};

}  // namespace engine
