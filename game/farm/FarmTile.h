#pragma once
// One crop tile of a farm field. Worked in its field's current stage it moves one stage on; worked in the last
// stage it is harvested (its Resource throws out the tool's loot) and starts over. It grows into view as its
// stage rises: empty tiles shrink to nothing, ripe ones stand at full height.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class FarmTrigger;
class Resource;
struct FarmParam;

class FarmTile final : public engine::Component {
public:
    static void Describe(engine::Fields<FarmTile>& f);

    void Create(int stage, FarmTrigger& field);
    // False (nothing happens) unless the tile is in its field's current stage.
    bool AdvanceState(const engine::Vector3& attackerPos, const FarmParam& param);
    int StateIdx() const { return m_stateIdx; }
    engine::Vector3 Position() const { return GetTransform().Position(); }
    // The scale a tile of `stage` grows toward in a field of `stageCount` stages.
    static engine::Vector3 GrownScale(int stage, int stageCount);

    void Update() override;

private:
    int m_stateIdx = 0;
    bool m_stateLocked = false;   // kept for content; no rule reads it
    engine::Ref<FarmTrigger> m_farmTrigger;
    engine::Ref<Resource> m_resource;
};

}  // namespace game
