/*
 * Registers the spawn point's id as a content field named "m_id".
 */
#include "game/flow/PlayerSpawnPoint.h"

#include "engine/content/Fields.h"

namespace game {

void PlayerSpawnPoint::Describe(engine::Fields<PlayerSpawnPoint>& f) { f("m_id", &PlayerSpawnPoint::m_id); }

}  // namespace game
