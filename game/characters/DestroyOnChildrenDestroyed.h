#pragma once
// A container that goes once it is empty: a stack of crates, a group of pots. The object is destroyed in the
// first frame it has no children left.

#include "engine/scene/Component.h"

namespace game {

class DestroyOnChildrenDestroyed final : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
