#pragma once
// A simple player for unattended runs (--autoplay): an extra input source of the player's PlayerInput that
// fights first when enemies are about (AutoplayFight), and otherwise steers along navmesh paths, in this order of
// wishes: a buff pick-up it has decided to take (it takes most,
// drawn from its seeded generator), a walk-in miner worth emptying, the converter for a kind it carries all it can
// of, loot lying nearby, the upgrade NPC while its gold buys an upgrade, a construction it can pay into
// (once it carries what the construction still needs, or nothing is left to harvest), with every construction
// finished a building whose next level it carries the price of (AutoplayBuildingTaps presses the upgrade
// button), the nearest reachable
// resource (standing at it lets the axe swing), and, with every construction finished, the nearest open exit that
// leads on (a side trip into the dungeon only when none does; back only to fetch loot for a building that can still
// level up).
// In the upgrade window it buys every upgrade its gold pays for, one every half second, then closes the window.
// Otherwise it only reads the level and returns a steering vector; the game does the rest. It stands still while a
// full-screen ad plays. When it makes no headway it sidesteps in a direction drawn from its seeded generator.

#include "app/tallowmere/AutoplayFight.h"
#include "engine/app/EngineSystem.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Ref.h"
#include "game/shared/ICharacterInput.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

class BuffTrigger;
class BuildingTrigger;
class ConstructionTrigger;
class LootMiner;
class NpcWindowTrigger;
class SwitchLevelTrigger;

class AutoplayInput final : public ICharacterInput {
public:
    void SetSeed(uint32_t seed) { m_random.Seed(seed); }
    void SetReviveByAd(bool reviveByAd) { m_fight = AutoplayFight(reviveByAd); }

    engine::Vector2 GetInputVector() const override { return m_steer; }
    bool FeedsAnotherInput() const override { return true; }

    // Where it is heading and why (for logs and tests); none while idle.
    std::optional<engine::Vector3> Goal() const { return m_goal; }
    const char* GoalKind() const { return m_goalKind; }

    void Update() override;

private:
    // Picks the goal; false when there is nothing to do.
    bool ChooseGoal(const engine::Vector3& from);
    engine::Vector2 SteerTowards(const engine::Vector3& from, const engine::Vector3& to);

    bool IsIgnored(const engine::Component& object) const;
    static bool IsWatchingAnAd();
    // The level's zone of the upgrade window, or null.
    NpcWindowTrigger* UpgradeZone();
    // Buys or closes in an open upgrade window; false when none is open.
    bool AnswerUpgradeWindow(float dt);
    // Buff pick-ups lying in the scene, each decided once; one it passes over is left alone.
    const std::vector<BuffTrigger*>& BuffPickups();

    engine::Random m_random {1};
    AutoplayFight m_fight {false};
    // A resource or loot it has worked at for too long without it going away is left alone for a while (one
    // it cannot cut from where it stands, loot it cannot reach).
    struct Ignored {
        engine::Ref<engine::Component> object;
        double until = 0;   // game time
    };
    std::vector<Ignored> m_ignored;
    engine::Ref<engine::Component> m_goalObject;
    float m_goalTime = 0.f;
    engine::Vector2 m_steer {0.f, 0.f};
    std::optional<engine::Vector3> m_goal;
    const char* m_goalKind = "";
    float m_arriveDistance = 0.5f;
    engine::NavPath m_path;
    // Refilled at every plan (every frame while there is nothing to do), so planning takes nothing from the heap.
    std::vector<SwitchLevelTrigger*> m_exitScratch;
    std::vector<ConstructionTrigger*> m_constructionScratch, m_payableScratch, m_partlyScratch;
    std::vector<BuffTrigger*> m_pickupScratch;
    std::vector<LootMiner*> m_minerScratch;
    std::vector<NpcWindowTrigger*> m_npcZoneScratch;
    std::vector<BuildingTrigger*> m_buildingScratch;
    std::vector<NpcWindowTrigger*> m_zoneScratch;
    float m_upgradeTapTimer = 0.f;
    std::vector<engine::Ref<engine::Component>> m_pickupsDecided;
    float m_replanTimer = 0.f;
    // Progress check: the distance to the goal a while ago.
    float m_progressTimer = 0.f;
    float m_lastDistance = 0.f;
    float m_sidestepTimer = 0.f;
    engine::Vector2 m_sidestep {0.f, 0.f};
};

// Gives the live level's player an AutoplayInput fed into its PlayerInput, once per player object.
class AutoplayDirector final : public engine::EngineSystem {
public:
    AutoplayDirector(uint32_t seed, bool reviveByAd) : m_seed(seed), m_reviveByAd(reviveByAd) {}
    void LateFrame() override;

private:
    uint32_t m_seed;
    bool m_reviveByAd;
};

}  // namespace game
