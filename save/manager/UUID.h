#pragma once
// The designer-set id that keys the saved state of a construction, building or loot miner. It never changes once
// a level ships; saved entries are matched to it by exact string equality.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class UUID final : public engine::Component {
public:
    static void Describe(engine::Fields<UUID>& f);
    std::string m_UUID;
};

}  // namespace game
