/*
 * Binds the content field names of one construction level to its members, so that levels can be
 * read as the entries of a construction's m_levels.
 */
#include "game/economy/ConstructionLevel.h"

#include "engine/content/Fields.h"

namespace game {

void ConstructionLevel::Describe(engine::Fields<ConstructionLevel>& f) {
    f("lootRequirements", &ConstructionLevel::lootRequirements)("m_disableObjects", &ConstructionLevel::m_disableObjects)
     ("m_enableObjects", &ConstructionLevel::m_enableObjects)("m_cameraTargetPoint", &ConstructionLevel::m_cameraTargetPoint)
     ("m_cameraSmoothTime", &ConstructionLevel::m_cameraSmoothTime);
}

}  // namespace game
