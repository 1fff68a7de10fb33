#pragma once
// The root component of a skin's object template: what the weapon holder, the in-game skin slots and the preview
// stage instantiate. Create prepares a fresh copy for where it is shown.

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace game {

class SkinObjectBase : public engine::Component {
public:
    // materialIndex is 1-based (0: the template's own materials); isInUI: shown on the preview stage.
    virtual void Create(int materialIndex, bool isInUI) = 0;
};

// Instantiates the skin's object under `parent` and creates it; null (after an error line) when the skin has no
// object or its root carries no SkinObjectBase, in which case nothing is left behind.
SkinObjectBase* SpawnSkinObject(int skinIndex, engine::Transform& parent, int materialIndex, bool isInUI);

}  // namespace game
