/*
 * Keeps a crop tile's stage, moves it on when the tile is worked, and eases its size toward that
 * stage. Create must run first: until it has set the field, AdvanceState refuses work and Update
 * leaves the scale alone. AdvanceState compares the tile with the field's own stage, so a tile
 * already ahead waits for the field to catch up.
 */
#include "game/farm/FarmTile.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/economy/Resource.h"
#include "game/farm/FarmTrigger.h"
#include "game/shared/FarmParam.h"

#include <algorithm>

namespace game {

void FarmTile::Describe(engine::Fields<FarmTile>& f) { f("m_stateLocked", &FarmTile::m_stateLocked); }

void FarmTile::Create(int stage, FarmTrigger& field) {
    m_stateIdx = stage;
    m_farmTrigger = &field;
    m_resource = GetComponent<Resource>();
    if (Resource* resource = m_resource.Get()) resource->MarkFarmTile();
    GetTransform().SetLocalScale(engine::Vector3(0.f));
}

bool FarmTile::AdvanceState(const engine::Vector3& attackerPos, const FarmParam& param) {
    const FarmTrigger* field = m_farmTrigger.Get();
    if (!field || m_stateIdx != field->m_stateIdx) return false;
    if (m_stateIdx + 1 < field->StateCount()) {
        ++m_stateIdx;
        return true;
    }
    if (Resource* resource = m_resource.Get()) {
        resource->m_lootSpawnCount = param.lootSpawnCount;
        resource->m_lootValue = param.lootValue;
        resource->SpawnLoot(attackerPos);
    }
    m_stateIdx = 0;
    return true;
}

engine::Vector3 FarmTile::GrownScale(int stage, int stageCount) {
    // In a field of 3 stages, stage 1 gives 1 / 2 = 0.5 and a scale of (0.25, 1.5, 0.25). A lone
    // stage counts as fully grown, which also avoids dividing by zero.
    const float s = stageCount > 1 ? std::clamp(static_cast<float>(stage) / static_cast<float>(stageCount - 1), 0.f, 1.f) : 1.f;
    return {0.5f * s, 3.f * s, 0.5f * s};
}

void FarmTile::Update() {
    const FarmTrigger* field = m_farmTrigger.Get();
    if (!field) return;
    engine::Transform& t = GetTransform();
    const engine::Vector3 target = GrownScale(m_stateIdx, field->StateCount());
    const engine::Vector3 scale = t.LocalScale();
    if (scale == target) return;
    // Covers a share of the remaining gap, about 0.08 at 60 frames a second; the clamp stops a
    // frame longer than 0.2 s from overshooting.
    const float step = std::clamp(5.f * engine::Time::Current().DeltaTime(), 0.f, 1.f);
    t.SetLocalScale(glm::mix(scale, target, step));
}

}  // namespace game
