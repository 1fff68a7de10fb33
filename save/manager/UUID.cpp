/*
 * Maps the id field to its content key.
 */
#include "save/manager/UUID.h"

#include "engine/content/Fields.h"

namespace game {

void UUID::Describe(engine::Fields<UUID>& f) { f("m_UUID", &UUID::m_UUID); }

}  // namespace game
