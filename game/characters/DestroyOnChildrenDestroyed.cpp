/*
 * Polls its own transform every frame and asks the world to destroy the object once it has no
 * children.
 */
#include "game/characters/DestroyOnChildrenDestroyed.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {

void DestroyOnChildrenDestroyed::Update() {
    if (GetTransform().ChildCount() == 0) GetWorld().Destroy(GetGameObject());
}

}  // namespace game
