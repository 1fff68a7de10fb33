#pragma once
// A named place in a level where the player may be put.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class PlayerSpawnPoint final : public engine::Component {
public:
    static void Describe(engine::Fields<PlayerSpawnPoint>& f);
    std::string m_id;
};

}  // namespace game
