#pragma once
// A capsule collider: a cylinder with half-sphere caps along one local axis. Height is the whole length, caps
// included; a height below twice the radius gives a sphere.

#include "engine/content/EnumNames.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {

enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };

template <> struct EnumNames<CapsuleDirection> {
    static constexpr std::pair<CapsuleDirection, std::string_view> values[] = {
        {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"}};
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(Fields<CapsuleCollider>& f);   // m_isTrigger, m_center, m_radius, m_height, m_direction

    float Radius() const { return m_radius; }
    bool SetRadius(float radius);   // > 0
    float Height() const { return m_height; }
    bool SetHeight(float height);   // > 0
    CapsuleDirection Direction() const { return m_direction; }
    void SetDirection(CapsuleDirection direction);
    ColliderKind Kind() const override { return ColliderKind::Capsule; }

private:
    float m_radius = 0.5f;   // metres, > 0
    float m_height = 2.f;    // metres end to end, > 0
    CapsuleDirection m_direction = CapsuleDirection::Y;   // the local axis the capsule lies along
};

}  // namespace engine
