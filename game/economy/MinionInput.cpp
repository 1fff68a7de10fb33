/*
 * Turns a camp minion's goals into a movement direction, frame by frame. Update clears the
 * direction and then, unless the minion is resting or pausing, either follows the current path or
 * picks a goal. The Aim methods each look for one kind of goal and hand it to SetTargetPosition,
 * which draws on a ration of path queries and stores the path together with the pause due at its
 * end. ClearTarget drops the goal and starts that pause. Create must have set the miner before the
 * minion can act; without one it rests.
 */
#include "game/economy/MinionInput.h"

#include "engine/content/Fields.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterTransform.h"
#include "game/characters/PathFinding.h"
#include "game/economy/Loot.h"
#include "game/economy/LootHolder.h"
#include "game/economy/LootMiner.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LevelManager.h"

#include <algorithm>

namespace game {

namespace {

// Squared stand-still step; a minion that moved less than m_epsilon since the last frame may be stuck.
float MinionDistanceSqr(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void MinionInput::Describe(engine::Fields<MinionInput>& f) {
    f("m_epsilon", &MinionInput::m_epsilon)("m_waitDurationFarmResource", &MinionInput::m_waitDurationFarmResource)(
        "m_waitDurationCollectLoot", &MinionInput::m_waitDurationCollectLoot)(
        "m_waitDurationAtCamp", &MinionInput::m_waitDurationAtCamp)(
        "m_maxLootSearchRange", &MinionInput::m_maxLootSearchRange)(
        "m_maxResourceSearchRange", &MinionInput::m_maxResourceSearchRange)(
        "m_minLootCountPercentageToGoBackToCamp", &MinionInput::m_minLootCountPercentageToGoBackToCamp)(
        "m_maxDurationStandingStill", &MinionInput::m_maxDurationStandingStill);
}

void MinionInput::Create(LootMiner& lootMiner) { m_lootMiner = &lootMiner; }

LootMiner* MinionInput::GetLootMiner() const { return m_lootMiner.Get(); }

LootHolder* MinionInput::Holder() const { return m_lootHolder.Get(); }

int MinionInput::MinionLootValueAdd() const {
    const LootMiner* miner = m_lootMiner.Get();
    return miner ? miner->CurrentLevel().m_minionLootValueAdd : 0;
}

// Without a miner this is false, so Update tests for a missing miner separately.
bool MinionInput::IsLootMinerFull() const {
    const LootMiner* miner = m_lootMiner.Get();
    return miner && miner->IsFull();
}

LootType MinionInput::FarmLootType() const {
    const LootMiner* miner = m_lootMiner.Get();
    return miner ? miner->m_farmLootType : LootType::Invalid;
}

// The body is found before Position is called, as Position reads it. m_lastPos gets a real value,
// so the first step is not measured from the origin.
void MinionInput::Awake() {
    m_charTransform = GetComponent<CharacterTransform>();
    m_lootHolder = GetGameObject().GetComponentInChildren<LootHolder>(true);
    m_lastPos = Position();
}

engine::Vector3 MinionInput::Position() const {
    const CharacterTransform* body = m_charTransform.Get();
    return body ? body->GetPosition() : GetTransform().Position();
}

// ---------------------------------------------------------------------------------------------- frame

void MinionInput::Update() {
    m_waitTimer.Update();
    m_standStillTimer.Update();
    m_dir = engine::Vector3(0.f);
    // When this is false there is a miner, which ChooseTarget and AimAtCamp dereference unchecked.
    // A resting minion keeps its goal and path for when the camp has room again.
    const bool resting = !m_lootMiner || IsLootMinerFull();
    if (!resting && m_waitTimer.State() != TimerState::Running) {
        if (m_targetPosValid) {
            FollowPath();
        } else {
            ChooseTarget();
        }
    }
    // Set last, because DetectStandingStill needs the position of the frame before.
    m_lastPos = Position();
}

void MinionInput::FollowPath() {
    const engine::Vector3 position = Position();
    engine::Vector3 next;
    if (!PathFinding::GetNextPositionOnPath(position, m_epsilon, GameConstants::minionPathFindingIgnoreY, m_path,
                                            m_pathCornerIndex, next)) {
        ClearTarget();
        return;
    }
    m_dir = next - position;
    // Within 0.1 m of the next point the short vector is kept as it is, which avoids normalising a
    // length near zero.
    if (glm::dot(m_dir, m_dir) > 0.01f) m_dir = glm::normalize(m_dir);
    DetectStandingStill(position);
}

// A short step only starts the timer; the distance from the spot where it started decides. With
// the default 0.3 m, a minion walking 0.05 m a frame starts it too, but after seven more steps it
// is 0.35 m away and the timer stops. One that stays within 0.3 m until the time is up loses its
// goal.
void MinionInput::DetectStandingStill(const engine::Vector3& position) {
    const float epsilonSqr = m_epsilon * m_epsilon;
    switch (m_standStillTimer.State()) {
    case TimerState::Disabled:
        if (MinionDistanceSqr(position, m_lastPos) < epsilonSqr) {
            m_standStillTimer.Start(m_maxDurationStandingStill);
            m_standStillPos = position;
        }
        break;
    case TimerState::Running:
        if (MinionDistanceSqr(position, m_standStillPos) > epsilonSqr) m_standStillTimer.Stop();
        break;
    case TimerState::Elapsed:
        m_standStillTimer.Stop();
        ClearTarget();
        break;
    case TimerState::Paused:
        break;
    }
}

void MinionInput::ClearTarget() {
    if (!m_lootToCollect.empty()) m_lootToCollect.pop_back();
    m_targetPosValid = false;
    m_targetPos = engine::Vector3(0.f);
    m_dir = engine::Vector3(0.f);
    // This also runs when a stuck minion gives up, so it pauses before planning again.
    m_waitTimer.Start(m_pendingWaitDuration);
}

// ---------------------------------------------------------------------------------------------- choosing

void MinionInput::ChooseTarget() {
    m_planDeferred = false;
    const LootMiner& miner = *m_lootMiner.Get();
    const LootHolder* holder = m_lootHolder.Get();
    const int carried = holder ? holder->GetLootCount(miner.m_farmLootType) : 0;
    // With a capacity of 10 and a share of 0.5, 5 carried is not laden and 6 is. A capacity of 0
    // never counts as laden, which also avoids dividing by zero.
    const int capacity = miner.CurrentLevel().m_capacity;
    // Strictly above the share: at exactly half the minion keeps working.
    const bool laden = capacity > 0 && static_cast<float>(carried) / static_cast<float>(capacity) >
                                           m_minLootCountPercentageToGoBackToCamp;
    if (laden && AimAtCamp()) return;
    // The order is the priority, and the first success ends it. Each attempt that has a goal to
    // plan asks for a query from the ration, so a laden minion may ask four times in a frame.
    if (AimAtLoot() || AimAtResource() || AimAtCamp()) return;
    if (m_planDeferred) return;   // refused by the ration, not by the navmesh: the next frame tries again
    // Not even the camp can be reached from here: wait as if there, so a cut-off minion plans once per pause
    // instead of every frame.
    m_waitTimer.Start(m_waitDurationAtCamp);
}

bool MinionInput::AimAtCamp() {
    const LootMiner& miner = *m_lootMiner.Get();
    const engine::GameObject* point = miner.m_minionWalkTargetPoint.Get();
    const engine::Vector3 goal = point ? point->GetTransform().Position() : miner.GetTransform().Position();
    return SetTargetPosition(goal, m_waitDurationAtCamp);
}

bool MinionInput::AimAtLoot() {
    const LevelManager* level = LevelManager::Instance();
    if (!level) return false;
    const engine::Vector3 position = Position();
    const float rangeSqr = m_maxLootSearchRange * m_maxLootSearchRange;
    const LootType kind = FarmLootType();
    m_lootToCollect.clear();
    for (const engine::Ref<Loot>& ref : level->Loots()) {
        const Loot* loot = ref.Get();
        // Only the camp's kind: a minion cannot pick up any other, and walking to it would only repeat forever.
        if (!loot || loot->State() != LootState::Idle || loot->Type() != kind) continue;
        const float distanceSqr = MinionDistanceSqr(loot->Position(), position);
        if (distanceSqr >= rangeSqr) continue;
        // Farthest first: before the first item that is not farther than this one.
        auto at = std::find_if(m_lootToCollect.begin(), m_lootToCollect.end(), [&](const engine::Ref<Loot>& other) {
            return MinionDistanceSqr(other.Get()->Position(), position) <= distanceSqr;
        });
        // Pieces 2, 7 and 4 m away end up as 7, 4, 2, so the nearest is at the back. The search
        // above can use Get unchecked because only non-null pieces are inserted during this one
        // pass.
        m_lootToCollect.insert(at, ref);
    }
    if (m_lootToCollect.empty()) return false;
    if (SetTargetPosition(m_lootToCollect.back().Get()->Position(), m_waitDurationCollectLoot)) return true;
    // Only the nearest piece is tried; if it gets no path, the choice moves on to resources.
    m_lootToCollect.clear();
    return false;
}

bool MinionInput::AimAtResource() {
    const LevelManager* level = LevelManager::Instance();
    if (!level) return false;
    const engine::Vector3 position = Position();
    const float rangeSqr = m_maxResourceSearchRange * m_maxResourceSearchRange;
    const LootType kind = FarmLootType();
    int count = 0;
    // Both passes use the same test, so the count and the pick agree without storing a list.
    auto matches = [&](const IResource* resource) {
        return resource && !resource->IsDestroyed() && !resource->IsFarmTile() && resource->GetLootType() == kind &&
               MinionDistanceSqr(resource->Position(), position) < rangeSqr;
    };
    for (const engine::Ref<IResource>& ref : level->Resources()) count += matches(ref.Get()) ? 1 : 0;
    if (count == 0) return false;
    int pick = engine::Random::Shared().Range(0, count);
    for (const engine::Ref<IResource>& ref : level->Resources()) {
        const IResource* resource = ref.Get();
        // pick goes down on matches only: with pick 1, the first match lowers it to 0 and the
        // second is taken.
        if (!matches(resource) || pick-- > 0) continue;
        return SetTargetPosition(resource->Position(), m_waitDurationFarmResource);
    }
    return false;
}

bool MinionInput::SetTargetPosition(const engine::Vector3& goal, float pause) {
    // The level's ration of plans is spent: no plan this frame.
    if (!PathFinding::TryTakeQuery()) {
        m_planDeferred = true;
        return false;
    }
    const engine::Vector3 position = Position();
    const engine::Vector3 atOwnHeight(goal.x, position.y, goal.z);
    if (!PathFinding::FindPath(position, atOwnHeight, m_path, m_pathCornerIndex, m_targetPos,
                               GameConstants::minionPathFindingIgnoreY)) {
        return false;
    }
    // Set only after a path is found, so FollowPath never starts without one.
    m_targetPosValid = true;
    m_pendingWaitDuration = pause;
    return true;
}

}  // namespace game
