#pragma once
// A level exit: a trigger volume that switches to a fixed main-world level or to the dungeon the save record
// names next. Which objects can enter it is decided by the template's collision layers.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "game/flow/LevelType.h"

#include <string>

namespace game {

class SwitchLevelTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<SwitchLevelTrigger>& f);
    SwitchLevelTriggerType m_type = SwitchLevelTriggerType::FixedLevelPoint;
    int m_levelIndex = -1;       // main-world level, for FixedLevelPoint
    std::string m_spawnPointId;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
