#pragma once
// A construction the player builds by paying loot: a bridge, a gate, a pole. While the player stands in its
// trigger volume it takes, in one physics step, everything the player carries that it can still use; the paid
// objects fly into it. As the paid fraction grows it shows its state objects (children 1 … n−1) one at a time,
// and on reaching the last one it is finished: experience, the analytics event and, for most names, an
// interstitial asked of the ad pacing after its delay for constructions. Progress is saved by the save manager under the object's UUID.
//
// Progressive mode (m_levels empty): one requirement list, the states follow the paid fraction. Levelled mode:
// with N state objects m_levels holds N + 1 entries; entry k's requirements are the price of state k, entry k's
// object lists and camera point belong to the arrival at state k − 1 (entry 0's apply when the construction
// loads), and the last entry's requirements are emptied on load.
//
// Sections: designer values · queries · state · seams · hooks · run-time state.

#include "core/Timer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/time/Event.h"
#include "game/economy/ConstructionLevel.h"
#include "game/economy/LootRequirement.h"
#include "game/flow/InterstitialPlacements.h"
#include "save/manager/LevelObjectSaveState.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class LootHolder;

class ConstructionTrigger final : public engine::Component, public IConstructionSaveState {
public:
    static constexpr const char* kInterstitialPlacement = InterstitialPlacements::kConstructionCompleted;

    static void Describe(engine::Fields<ConstructionTrigger>& f);
    std::string m_nameForAnalytics;                 // not empty: completion raises Event_ConstructionFinished
    std::vector<ConstructionLevel> m_levels;        // empty: progressive mode
    std::vector<LootRequirement> m_lootRequirements;   // progressive mode; the current level's list otherwise
    engine::Vector3 m_lootTargetPointOffset {0.f};  // metres (world) from the construction to where loot flies
    float m_changeStateDelay = 0.5f;                // seconds of unscaled time before a next state shows
    float m_changeFirstStateDelay = 0.5f;           // the same before state 0
    bool m_saveState = true;
    int m_expOnFinished = 1;
    std::vector<engine::Ref<engine::GameObject>> m_enableOnFinish;
    std::vector<engine::Ref<engine::GameObject>> m_disableOnFinish;
    engine::Ref<engine::GameObject> m_onlyBuildableIfObjectEnabled;   // optional: pays only while it is active
    std::string m_skinNameRVPopup;                  // not empty: completion offers that skin
    engine::AssetRef<engine::Template> m_stateEffect;   // optional burst at the loot target as each state is built

    // A construction without any requirement to pay, or a levelled one whose levels cannot work, is refused.
    void Link(engine::DecodeContext& context);

    // --- queries
    bool IsLevelled() const { return !m_levels.empty(); }
    // Mean of progressCount / count over the current requirements; 0 for an empty list.
    float GetProgressPercenage() const;
    int GetCurrentCount(LootType type) const;
    int GetMaxCount(LootType type) const;
    int GetCountLeft(LootType type) const;
    LootRequirement* FindLootRequirement(LootType type);
    const LootRequirement* FindLootRequirement(LootType type) const;
    int CurrentStateIndex() const { return m_currentStateIndex; }
    int StateCount() const { return static_cast<int>(m_stateObjs.size()); }
    bool IsFinished() const;
    bool IsPayingPaused() const { return m_timerDelayLootPay.State() == TimerState::Running; }
    // False when the name contains "Bridge", "Gate", "Wood_Pole" or "Wood_Plank".
    static bool IsAllowedToShowInterstitial(std::string_view name);

    // --- state
    void SetLootRequirementsByUpgradeLevel();
    void SetStateActive(int idx, bool isRestoredSaveState = false);
    // Pays what the holder carries that the requirements still need; returns the amount taken.
    int PayFrom(LootHolder& holder);
    void StartCameraMove();
    void ResetCamera(float delay);

    // --- seam: the HUD opens the skin offer (skin name)
    static engine::Event<const std::string&>& OnSkinPopupRequested();

    // --- IConstructionSaveState
    bool SavesState() const override { return m_saveState; }
    void GetProgressCounts(std::vector<int>& out) const override;
    int UpgradeLevel() const override { return m_upgradeLevel; }

    // --- hooks
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override { OnPlayerContact(other); }
    void OnTriggerStay(engine::Collider& other) override { OnPlayerContact(other); }

private:
    void OnPlayerContact(engine::Collider& other);
    void ApplyLevelLists(int entry);
    void RestoreSavedState();
    void Finish();
    engine::Routine ResetCameraRoutine(float delay);

    bool m_inert = false;                // no children: the construction does nothing
    int m_upgradeLevel = 0;
    engine::Ref<engine::GameObject> m_startObj;
    std::vector<engine::Ref<engine::GameObject>> m_stateObjs;
    int m_currentStateIndex = -1;
    Timer m_timer;                       // the state-change delay
    Timer m_timerDelayLootPay;           // payments pause after a level change
    engine::RoutineHandle m_cameraReset;
};

}  // namespace game
