#pragma once
// A spot in a level where a pet waits to be found: when the level starts, the pet's template is placed here
// unless the player has taken the pet already.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class PetSpawnPoint final : public engine::Component {
public:
    static void Describe(engine::Fields<PetSpawnPoint>& f);
    std::string m_petId = "pet_unknown";   // a pet id of the tuning's pet templates

    void Start() override;
};

}  // namespace game
