#pragma once
// A minion's input: it works for the loot miner (camp) that spawned it. With no goal it chooses one, first match
// winning: back to camp once its load of the camp's kind is over a share of the camp's capacity, the nearest
// free loot in reach, a random resource of the camp's kind, else the camp. It plans one path per chosen goal,
// steers along it, and on arrival (or after standing stuck too long) pauses for the goal's wait before choosing
// again. While the camp is full it stands still (and sits, through its animator). Swinging, collecting and the
// delivery itself are the shared character components' and the camp's.
//
// Sections: designer values · binding · ICharacterInput and the camp as the character sees it · hooks ·
// run-time state.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Ref.h"
#include "game/shared/ICharacterInput.h"
#include "game/shared/IMinionInput.h"
#include "game/shared/IMinionLootSource.h"

#include <vector>

namespace game {

class CharacterTransform;
class Loot;
class LootHolder;
class LootMiner;

class MinionInput final : public ICharacterInput, public IMinionInput, public IMinionLootSource {
public:
    static void Describe(engine::Fields<MinionInput>& f);
    float m_epsilon = 0.3f;                                // metres: corner reach and stand-still tolerance
    float m_waitDurationFarmResource = 1;                  // seconds of game time after reaching a resource
    float m_waitDurationCollectLoot = 0;                   // seconds after reaching a loot item
    float m_waitDurationAtCamp = 1;                        // seconds after reaching the camp
    float m_maxLootSearchRange = 10;                       // metres (3D)
    float m_maxResourceSearchRange = 50;                   // metres (3D)
    float m_minLootCountPercentageToGoBackToCamp = 0.5f;   // share of the camp's capacity, 0..1
    float m_maxDurationStandingStill = 5;                  // seconds stuck before a goal is given up

    // --- binding: the camp sets itself right after creating the minion.
    void Create(LootMiner& lootMiner);
    LootMiner* GetLootMiner() const;

    // --- ICharacterInput, IMinionInput, IMinionLootSource
    engine::Vector2 GetInputVector() const override { return {m_dir.x, m_dir.z}; }
    int MinionLootValueAdd() const override;
    bool IsLootMinerFull() const override;
    LootType FarmLootType() const override;

    // --- state, for the camp, the tests and the unattended player
    bool HasTarget() const { return m_targetPosValid; }
    const engine::Vector3& TargetPos() const { return m_targetPos; }
    bool IsWaiting() const { return m_waitTimer.State() == TimerState::Running; }
    LootHolder* Holder() const;
    // Plans towards goal (at the minion's own height); on success the goal is followed and `pause` follows it.
    bool SetTargetPosition(const engine::Vector3& goal, float pause);
    void ClearTarget();

    void Awake() override;
    void Update() override;

private:
    engine::Vector3 Position() const;
    void ChooseTarget();
    bool AimAtCamp();
    bool AimAtLoot();
    bool AimAtResource();
    void FollowPath();
    void DetectStandingStill(const engine::Vector3& position);

    engine::Ref<LootMiner> m_lootMiner;
    engine::Vector3 m_dir {0.f};
    engine::Ref<CharacterTransform> m_charTransform;
    engine::Ref<LootHolder> m_lootHolder;
    Timer m_waitTimer;
    float m_pendingWaitDuration = 0;
    std::vector<engine::Ref<Loot>> m_lootToCollect;   // farthest first; capacity kept between searches
    engine::Vector3 m_targetPos {0.f};
    bool m_targetPosValid = false;
    engine::NavPath m_path;                           // storage reused between plans
    int m_pathCornerIndex = -1;
    Timer m_standStillTimer;
    engine::Vector3 m_standStillPos {0.f};
    engine::Vector3 m_lastPos {0.f};
    bool m_planDeferred = false;   // this frame's choosing met a spent ration of plans
};

}  // namespace game
