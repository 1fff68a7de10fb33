/*
 * Turns loot taken on trigger contact into visible building states. A contact raises progressCount
 * through PayFrom; Update then compares the paid fraction with the state on show and, one state
 * per elapsed delay, calls SetStateActive, which switches the objects, moves a levelled
 * construction on to its next price and runs Finish at the last state. Awake has to collect the
 * state objects and clear the last level's price before RestoreSavedState, which uses both.
 * Restoring goes through the same SetStateActive but sets m_currentStateIndex first, so the
 * one-time effects of building do not happen again.
 */
#include "game/economy/ConstructionTrigger.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/World.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"   // completes the type CameraMovement.h returns inline
#include "game/economy/EffectPool.h"
#include "game/economy/LootHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "save/manager/UUID.h"

#include <cmath>

namespace game {
namespace {

// Calls SetActive only when the object's own flag differs, so the repeated call Update makes while
// no state is due changes nothing. A reference without an object is skipped.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get(); target && target->ActiveSelf() != shown) target->SetActive(shown);
}

void SetAllShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const engine::Ref<engine::GameObject>& object : objects) SetShown(object, shown);
}

// One function static serves all constructions. The reset hook is registered on the first request
// for the event and only once; it clears the event whenever the process state is reset.
engine::Event<const std::string&>& SkinPopupEvent() {
    static engine::Event<const std::string&> event;
    static const bool registered = [] {
        engine::ProcessState::AddReset([] { event.Clear(); });
        return true;
    }();
    (void)registered;
    return event;
}

// Searches the current level's object first and the whole world only when that finds nothing. The
// result can be null, so callers test it, and they look it up anew instead of keeping it.
CameraMovement* LevelCamera() {
    if (LevelManager* level = LevelManager::Instance()) {
        if (auto* camera = level->GetGameObject().GetComponentInChildren<CameraMovement>()) return camera;
    }
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<CameraMovement>() : nullptr;
}

void CheckRequirements(const std::vector<LootRequirement>& list, engine::DecodeContext& context) {
    for (size_t i = 0; i < list.size(); ++i) {
        engine::DecodeContext::Scope scope(context, i);
        list[i].Check(context);
    }
}

}  // namespace

void ConstructionTrigger::Describe(engine::Fields<ConstructionTrigger>& f) {
    f("m_nameForAnalytics", &ConstructionTrigger::m_nameForAnalytics)("m_levels", &ConstructionTrigger::m_levels)
     ("m_lootRequirements", &ConstructionTrigger::m_lootRequirements)
     ("m_lootTargetPointOffset", &ConstructionTrigger::m_lootTargetPointOffset)
     ("m_changeStateDelay", &ConstructionTrigger::m_changeStateDelay)
     ("m_changeFirstStateDelay", &ConstructionTrigger::m_changeFirstStateDelay)
     ("m_saveState", &ConstructionTrigger::m_saveState)("m_expOnFinished", &ConstructionTrigger::m_expOnFinished)
     ("m_enableOnFinish", &ConstructionTrigger::m_enableOnFinish)
     ("m_disableOnFinish", &ConstructionTrigger::m_disableOnFinish)("m_stateEffect", &ConstructionTrigger::m_stateEffect)
     ("m_onlyBuildableIfObjectEnabled", &ConstructionTrigger::m_onlyBuildableIfObjectEnabled)
     ("m_skinNameRVPopup", &ConstructionTrigger::m_skinNameRVPopup);
}

// Checks only the lists that will be charged. A levelled construction's own m_lootRequirements is
// not looked at, because SetLootRequirementsByUpgradeLevel overwrites it from the levels.
void ConstructionTrigger::Link(engine::DecodeContext& context) {
    if (m_changeStateDelay < 0 || m_changeFirstStateDelay < 0) context.Fail("state delays must not be negative");
    if (m_levels.empty()) {
        if (m_lootRequirements.empty()) {
            context.Fail("a construction needs loot requirements (m_lootRequirements, or m_levels with their "
                         "lootRequirements)");
        }
        engine::DecodeContext::Scope scope(context, "m_lootRequirements");
        CheckRequirements(m_lootRequirements, context);
        return;
    }
    engine::DecodeContext::Scope scope(context, "m_levels");
    if (m_levels.size() < 2) context.Fail("a levelled construction needs at least two levels (one per state and one more)");
    // The last level's requirements are dropped when the construction loads: nothing is left to pay after it.
    for (size_t i = 0; i + 1 < m_levels.size(); ++i) {
        engine::DecodeContext::Scope level(context, i);
        engine::DecodeContext::Scope requirements(context, "lootRequirements");
        if (m_levels[i].lootRequirements.empty()) context.Fail("every level but the last needs loot requirements");
        CheckRequirements(m_levels[i].lootRequirements, context);
    }
}

engine::Event<const std::string&>& ConstructionTrigger::OnSkinPopupRequested() { return SkinPopupEvent(); }

// ---------------------------------------------------------------------------------------------- queries

float ConstructionTrigger::GetProgressPercenage() const {
    // Also keeps the division below away from a size of 0. A levelled construction at its last
    // state has an empty list, so its fraction drops back to 0 while IsFinished is true.
    if (m_lootRequirements.empty()) return 0;
    float sum = 0;
    for (const LootRequirement& requirement : m_lootRequirements) {
        // Each entry weighs the same whatever its count: 40 of 100 wood and 10 of 20 stone give
        // (0.4 + 0.5) / 2 = 0.45, not 50 / 120.
        sum += static_cast<float>(requirement.progressCount) / static_cast<float>(requirement.count);
    }
    return sum / static_cast<float>(m_lootRequirements.size());
}

// Returns the first entry of that kind. The pointer leads into m_lootRequirements, so it must not
// be kept across a level change, which replaces the list.
const LootRequirement* ConstructionTrigger::FindLootRequirement(LootType type) const {
    for (const LootRequirement& requirement : m_lootRequirements) {
        if (requirement.type == type) return &requirement;
    }
    return nullptr;
}

LootRequirement* ConstructionTrigger::FindLootRequirement(LootType type) {
    return const_cast<LootRequirement*>(std::as_const(*this).FindLootRequirement(type));
}

int ConstructionTrigger::GetCurrentCount(LootType type) const {
    const LootRequirement* requirement = FindLootRequirement(type);
    return requirement ? requirement->progressCount : 0;
}

int ConstructionTrigger::GetMaxCount(LootType type) const {
    const LootRequirement* requirement = FindLootRequirement(type);
    return requirement ? requirement->count : 0;
}

// A kind that is not required gives 0 − 0 = 0, the same answer as a kind that is fully paid.
int ConstructionTrigger::GetCountLeft(LootType type) const { return GetMaxCount(type) - GetCurrentCount(type); }

bool ConstructionTrigger::IsFinished() const {
    // Without the test for emptiness a construction that has no state objects would count as
    // finished from the start, since −1 + 1 equals a count of 0.
    return !m_stateObjs.empty() && m_currentStateIndex + 1 == StateCount();
}

bool ConstructionTrigger::IsAllowedToShowInterstitial(std::string_view name) {
    for (std::string_view word : {"Bridge", "Gate", "Wood_Pole", "Wood_Plank"}) {
        if (name.find(word) != std::string_view::npos) return false;
    }
    return true;
}

// Appends without clearing, in list order. RestoreSavedState hands the numbers back by index and
// not by kind, so reordering a construction's requirements would give old progress to the wrong
// kinds.
void ConstructionTrigger::GetProgressCounts(std::vector<int>& out) const {
    for (const LootRequirement& requirement : m_lootRequirements) out.push_back(requirement.progressCount);
}

// ---------------------------------------------------------------------------------------------- loading

void ConstructionTrigger::Awake() {
    engine::Transform& transform = GetTransform();
    if (transform.ChildCount() == 0) {
        engine::Log::Error("Construction has no children.");
        // Update, SetStateActive and player contacts all return early on this flag, so none of
        // them meets the missing start object.
        m_inert = true;
        return;
    }
    static const engine::Tag constructionTag = engine::Tag::Of("Construction");
    GetGameObject().SetTag(constructionTag);
    // Child 0 is the start object, so state k is child k + 1.
    for (int i = 1; i < transform.ChildCount(); ++i) {
        engine::GameObject& state = transform.GetChild(i)->GetGameObject();
        state.SetActive(false);
        m_stateObjs.emplace_back(&state);
        if (IsLevelled()) ApplyLevelLists(0);
    }
    if (IsLevelled()) {
        // Must precede RestoreSavedState, which copies a level's list into m_lootRequirements;
        // otherwise a construction restored at its last level would go on charging.
        m_levels.back().lootRequirements.clear();
        if (m_levels.size() != m_stateObjs.size() + 1) {
            engine::Log::Error("Construction '{}' has {} levels for {} states; it needs one level more than states.",
                               GetGameObject().Name(), m_levels.size(), m_stateObjs.size());
        }
    }
    m_startObj = &transform.GetChild(0)->GetGameObject();
    SetShown(m_startObj, true);
    SetAllShown(m_enableOnFinish, false);
    SetAllShown(m_disableOnFinish, true);
    RestoreSavedState();
}

void ConstructionTrigger::RestoreSavedState() {
    GameManager* manager = GameManager::Instance();
    const UUID* uuid = GetComponent<UUID>();
    ConstructionSaveData* saved = nullptr;
    if (m_saveState && manager && uuid && manager->SaveManager().Data().m_constructions) {
        auto& list = *manager->SaveManager().Data().m_constructions;
        for (int i = 0; i < list.Count() && !saved; ++i) {
            // Edit gives access to the stored record itself, so the level clamped below is also
            // corrected in the save data.
            if (list[i] && list[i]->id == uuid->m_UUID) saved = &*list.Edit(i);
        }
    }
    // Without a record nothing is built yet: a levelled construction still needs its first price
    // copied in, and a progressive one keeps the list it was loaded with.
    if (!saved) {
        SetLootRequirementsByUpgradeLevel();
        return;
    }
    if (IsLevelled()) {
        // With three levels a saved 7 becomes 2, the last entry, which stands for a finished
        // construction.
        saved->upgradeLevel = engine::Clamp(saved->upgradeLevel, 0, static_cast<int>(m_levels.size()) - 1);
        m_upgradeLevel = saved->upgradeLevel;
        // Copying a level's price sets its progress to 0, so this has to come before the saved
        // counts are filled in.
        SetLootRequirementsByUpgradeLevel();
    } else {
        m_upgradeLevel = 0;
    }
    if (saved->progressCounts) {
        const int common = std::min(saved->progressCounts->Count(), static_cast<int>(m_lootRequirements.size()));
        // A record from outside may hold any number: what was paid lies between nothing and the whole cost.
        for (int i = 0; i < common; ++i) {
            LootRequirement& requirement = m_lootRequirements[i];
            requirement.progressCount =
                engine::Clamp((*saved->progressCounts)[i], 0, requirement.count);
        }
    }
    // Level 0 means nothing is built, hence the − 1. In progressive mode 60 of 100 paid with four
    // states gives trunc(2.4) − 1 = 1.
    const int stateIndex =
        IsLevelled() ? m_upgradeLevel - 1
                     : static_cast<int>(std::trunc(GetProgressPercenage() * static_cast<float>(StateCount()))) - 1;
    // Set before the call below so that SetStateActive sees no change; otherwise a levelled
    // construction would lose the counts just restored and start its payment pause.
    m_currentStateIndex = stateIndex;
    SetShown(m_startObj, stateIndex == -1);
    SetStateActive(stateIndex, true);
}

void ConstructionTrigger::SetLootRequirementsByUpgradeLevel() {
    if (!IsLevelled() || m_upgradeLevel < 0 || m_upgradeLevel >= static_cast<int>(m_levels.size())) return;
    m_lootRequirements = m_levels[m_upgradeLevel].lootRequirements;
    for (LootRequirement& requirement : m_lootRequirements) requirement.progressCount = 0;
}

// Hides before it shows, so an object named in both lists ends up shown.
void ConstructionTrigger::ApplyLevelLists(int entry) {
    if (entry < 0 || entry >= static_cast<int>(m_levels.size())) return;
    SetAllShown(m_levels[entry].m_disableObjects, false);
    SetAllShown(m_levels[entry].m_enableObjects, true);
}

// ---------------------------------------------------------------------------------------------- paying

void ConstructionTrigger::OnPlayerContact(engine::Collider& other) {
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    if (m_inert || !other.GetGameObject().CompareTag(playerTag) || IsPayingPaused()) return;
    // An id without an object behind it counts as a closed gate; only a reference with no id
    // leaves the construction open to payment.
    if (m_onlyBuildableIfObjectEnabled.Id()) {
        const engine::GameObject* gate = m_onlyBuildableIfObjectEnabled.Get();
        if (!gate || !gate->ActiveInHierarchy()) return;
    }
    if (LootHolder* holder = other.GetGameObject().GetComponentInChildren<LootHolder>()) PayFrom(*holder);
}

// Takes the smaller of what is missing and what is held: with 100 wanted, 30 paid and 90 carried
// it takes 70 and leaves 20. Progress rises at once, and the state change follows in Update.
int ConstructionTrigger::PayFrom(LootHolder& holder) {
    int taken = 0;
    for (LootRequirement& requirement : m_lootRequirements) {
        const int remaining = requirement.count - requirement.progressCount;
        const int have = holder.GetLootCount(requirement.type);
        if (remaining <= 0 || have <= 0) continue;
        const int pay = std::min(remaining, have);
        holder.RemoveLoot(requirement.type, pay, m_lootTargetPointOffset, &GetTransform());
        requirement.progressCount += pay;
        taken += pay;
    }
    return taken;
}

// ---------------------------------------------------------------------------------------------- states

void ConstructionTrigger::Update() {
    if (m_inert) return;
    m_timer.UpdateUnscaled();
    m_timerDelayLootPay.UpdateUnscaled();
    // IsPayingPaused holds only while this timer is Running, so stopping it lets contacts pay
    // again.
    if (m_timerDelayLootPay.Elapsed()) m_timerDelayLootPay.Stop();
    const float p = GetProgressPercenage();
    int target = 0;
    if (IsLevelled()) {
        // At most one state ahead, since each level has its own price. The progressive target can
        // be several ahead, but is still approached one state at a time.
        target = m_currentStateIndex + (p > 0.999f && m_currentStateIndex + 1 < StateCount() ? 1 : 0);
    } else {
        target = static_cast<int>(std::trunc(p * static_cast<float>(StateCount()))) - 1;
    }
    if (target == -1) SetShown(m_startObj, true);
    if (m_currentStateIndex >= target) return;

    if (m_timer.Elapsed()) {
        SetShown(m_startObj, false);
        SetStateActive(m_currentStateIndex + 1, false);
        // Puts the timer back to Disabled, so that a later frame can start the delay for the next
        // state.
        m_timer.Stop();
        const CameraMovement* camera = LevelCamera();
        const GameManagerData* data = GameManager::Data();
        if (camera && !camera->TargetIsPlayer()) ResetCamera(data ? data->m_constructionDelayCameraReset : 3.f);
    } else if (m_timer.State() == TimerState::Disabled) {
        m_timer.Start(target == 0 ? m_changeFirstStateDelay : m_changeStateDelay);
        StartCameraMove();
    }
}

// Visibility is applied on every accepted call, while the level change, the burst and Finish need
// an idx that differs from the current one, so repeating a call does not repeat them. An idx of −1
// hides all states.
void ConstructionTrigger::SetStateActive(int idx, bool isRestoredSaveState) {
    const int count = StateCount();
    if (m_inert || idx < -1 || idx >= count) return;
    for (int i = 0; i < count; ++i) SetShown(m_stateObjs[i], i == idx);
    // Entry 0 belongs to the time before any state, so arriving at state 0 applies entry 1.
    if (IsLevelled()) ApplyLevelLists(idx + 1);
    const bool finished = idx + 1 == count;
    if (idx != m_currentStateIndex) {
        m_currentStateIndex = idx;
        if (IsLevelled()) {
            m_upgradeLevel = idx + 1;
            SetLootRequirementsByUpgradeLevel();
            const GameManagerData* data = GameManager::Data();
            m_timerDelayLootPay.Start(data ? data->m_constructionDelayPayAfterUpgrade : 1.f);
        }
        if (!isRestoredSaveState && idx >= 0) {
            // Where the paid loot flies: the build site, wherever the state objects themselves sit.
            EffectPool::PlayAt(m_stateEffect, GetTransform().TransformPoint(m_lootTargetPointOffset));
        }
        if (finished && !isRestoredSaveState) Finish();
    }
    // Stands outside the test for a change so that a restored construction also gets the right
    // objects. When the last state is built, Finish has already run by this point.
    SetAllShown(m_enableOnFinish, finished);
    SetAllShown(m_disableOnFinish, !finished);
}

void ConstructionTrigger::Finish() {
    const std::string& name = GetGameObject().Name();
    IAdPacing* pacing = GameManager::AdPacing();
    if (pacing && IsAllowedToShowInterstitial(name)) {
        pacing->ShowNowOrNeverDelayed(kInterstitialPlacement, pacing->InterstitialDelayAfterConstruction());
    }
    if (GameManager* manager = GameManager::Instance()) manager->SaveManager().AddPlayerExp(m_expOnFinished);
    if (!m_skinNameRVPopup.empty()) OnSkinPopupRequested()(m_skinNameRVPopup);
    if (!m_nameForAnalytics.empty()) EventManager::ProcessEventNow(Event_ConstructionFinished(m_nameForAnalytics));
}

// ---------------------------------------------------------------------------------------------- camera

void ConstructionTrigger::StartCameraMove() {
    if (!IsLevelled()) return;
    // Called as the delay starts, while m_upgradeLevel is still the old one, so the arrival being
    // waited for is one entry ahead: from level 0 the camera goes to entry 1's point.
    const int entry = m_upgradeLevel + 1;
    if (entry < 0 || entry >= static_cast<int>(m_levels.size())) return;
    engine::GameObject* point = m_levels[entry].m_cameraTargetPoint.Get();
    CameraMovement* camera = LevelCamera();
    if (point && camera) camera->SetTarget(*point, m_levels[entry].m_cameraSmoothTime);
}

void ConstructionTrigger::ResetCamera(float delay) {
    // Drops a return that is still waiting, so the delay counts from the latest state; the older
    // routine would otherwise pull the camera back too early.
    if (m_cameraReset) StopRoutine(m_cameraReset);
    m_cameraReset = StartRoutine(ResetCameraRoutine(delay));
}

engine::Routine ConstructionTrigger::ResetCameraRoutine(float delay) {
    co_await engine::Wait(delay);
    if (CameraMovement* camera = LevelCamera()) camera->SetTargetToPlayer();
}

}  // namespace game
