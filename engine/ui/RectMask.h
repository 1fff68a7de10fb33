#pragma once
// Clips everything below it (drawing and the pointer) to its rect's screen bounds, nested masks intersecting.

#include "engine/scene/Component.h"

namespace engine {

class RectMask final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
