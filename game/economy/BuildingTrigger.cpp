/*
 * Keeps a building's level and turns it into visible scene objects. Link checks the decoded
 * values, Awake swaps the starting level for a saved one if there is a record, and Upgrade raises
 * it by one. Both then go through ApplyStates, which derives the visible parts and the text from
 * m_upgradeLevel and m_states, so code that changes the level must call it afterwards. The trigger
 * hooks open and close the window and share m_window between them.
 */
#include "game/economy/BuildingTrigger.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/economy/IBuildingWindowHost.h"
#include "game/flow/GameManager.h"
#include "save/manager/UUID.h"
#include "ui/framework/UIManager.h"

#include <string>

namespace game {
namespace {

void ShowBuildingObjects(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const engine::Ref<engine::GameObject>& object : objects) {
        // Empty references are skipped, and SetActive is called just where the state really
        // changes.
        if (engine::GameObject* target = object.Get(); target && target->ActiveSelf() != shown) target->SetActive(shown);
    }
}

}  // namespace

void BuildingTrigger::Describe(engine::Fields<BuildingTrigger>& f) {
    f("m_costLootType", &BuildingTrigger::m_costLootType)("m_lootTargetTrans", &BuildingTrigger::m_lootTargetTrans)
     ("m_lootTargetLocalOffset", &BuildingTrigger::m_lootTargetLocalOffset)
     ("m_cameraTargetPoint", &BuildingTrigger::m_cameraTargetPoint)
     ("m_cameraSmoothTime", &BuildingTrigger::m_cameraSmoothTime)("m_states", &BuildingTrigger::m_states)
     ("m_buildingName", &BuildingTrigger::m_buildingName)
     ("m_uniqueNameForAnalytics", &BuildingTrigger::m_uniqueNameForAnalytics)
     ("m_levelText", &BuildingTrigger::m_levelText)("m_upgradeLevel", &BuildingTrigger::m_upgradeLevel);
}

void BuildingTrigger::Link(engine::DecodeContext& context) {
    if (m_states.empty()) context.Fail("a building needs at least one level (m_states)");
    // LevelCount() is one past the last index: two levels allow 0 and 1, and 2 is refused.
    if (m_upgradeLevel < 0 || m_upgradeLevel >= LevelCount()) {
        engine::DecodeContext::Scope scope(context, "m_upgradeLevel");
        context.Fail("a level index in [0, " + std::to_string(LevelCount() - 1) + "], not " +
                     std::to_string(m_upgradeLevel));
    }
    if (Index(m_costLootType) < 0 || Index(m_costLootType) >= kLootTypeCount) {
        engine::DecodeContext::Scope scope(context, "m_costLootType");
        context.Fail("a real loot kind (Wood, Stone, Gold or GoldBar)");
    }
    if (m_cameraSmoothTime < 0) context.Fail("m_cameraSmoothTime must not be negative");
    engine::DecodeContext::Scope states(context, "m_states");
    for (size_t i = 0; i < m_states.size(); ++i) {
        engine::DecodeContext::Scope level(context, i);
        if (m_states[i].cost < 0) context.Fail("a level's cost must not be negative, not " + std::to_string(m_states[i].cost));
    }
}

// ---------------------------------------------------------------------------------------------- queries

const BuildingState* BuildingTrigger::CurrentBuildingState() const {
    // Null for an index outside the list, and so for a building without levels.
    return m_upgradeLevel >= 0 && m_upgradeLevel < LevelCount() ? &m_states[m_upgradeLevel] : nullptr;
}

const BuildingState* BuildingTrigger::NextBuildingState() const {
    // Of three levels, level 1 gives entry 2, while level 2 is the last and gives null.
    return CanUpgrade() ? &m_states[m_upgradeLevel + 1] : nullptr;
}

engine::Transform& BuildingTrigger::LootTarget() const {
    engine::GameObject* target = m_lootTargetTrans.Get();
    return target ? target->GetTransform() : GetTransform();
}

// ---------------------------------------------------------------------------------------------- levels

void BuildingTrigger::Awake() {
    if (!m_lootTargetTrans) m_lootTargetTrans = &GetGameObject();
    static const engine::Tag buildingTag = engine::Tag::Of("Building");
    GetGameObject().SetTag(buildingTag);
    // Must come before ApplyStates, or the scene and the text would show the content's starting
    // level instead of the saved one.
    RestoreSavedLevel();
    ApplyStates();
}

void BuildingTrigger::RestoreSavedLevel() {
    GameManager* manager = GameManager::Instance();
    const UUID* uuid = GetComponent<UUID>();
    // Without a manager, a UUID or levels the starting level from the content stands. The empty
    // check also matters to the clamp below, whose upper bound would otherwise be -1.
    if (!manager || !uuid || m_states.empty()) return;
    if (const BuildingSaveData* saved = manager->SaveManager().GetBuilding(uuid->m_UUID)) {
        // A record from outside, or one written before the content lost levels, may name any level.
        m_upgradeLevel = engine::Clamp(saved->upgradeLevel, 0, LevelCount() - 1);
    }
}

void BuildingTrigger::ApplyStates() {
    // Clears the parts of levels not reached yet, whatever active state the content gave them.
    // Objects named just in objectsToDisable are not reset by this pass.
    for (const BuildingState& state : m_states) ShowBuildingObjects(state.objectsToEnable, false);
    for (int i = 0; i <= m_upgradeLevel && i < LevelCount(); ++i) SetBuildingStateActive(m_states[i]);
    if (engine::TextRenderer* text = m_levelText.Get()) text->m_text = " LVL " + std::to_string(m_upgradeLevel + 1);
}

void BuildingTrigger::SetBuildingStateActive(const BuildingState& state) {
    // Hiding comes second, so an object in both lists of one level ends up hidden.
    ShowBuildingObjects(state.objectsToEnable, true);
    ShowBuildingObjects(state.objectsToDisable, false);
}

// Charges nothing: the level's cost is not read here, so payment has to be settled by the caller.
void BuildingTrigger::Upgrade() {
    if (!CanUpgrade()) return;
    ++m_upgradeLevel;
    ApplyStates();
    // Sent last, so listeners already find the new level and its objects in place. The level has
    // been raised by now, hence the old one is m_upgradeLevel - 1.
    EventManager::ProcessEventNow(Event_BuildingUpgrade(m_upgradeLevel - 1, m_upgradeLevel, m_uniqueNameForAnalytics));
}

// ---------------------------------------------------------------------------------------------- hooks

void BuildingTrigger::OnTriggerEnter(engine::Collider& other) {
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    if (!other.GetGameObject().CompareTag(playerTag)) return;
    if (IBuildingWindowHost* host = IBuildingWindowHost::Instance()) m_window = host->OpenNpcBuildingWindow(*this);
}

void BuildingTrigger::OnTriggerExit(engine::Collider& /*other*/) {
    UIElement* window = m_window.Get();
    UIManager* manager = UIManager::InstanceBase();
    // A window that is no longer active is left alone, but the reference is dropped in either
    // case.
    if (window && manager && window->IsActiveAndEnabled()) manager->DeactivateUIElement(window);
    m_window.Reset();
}

}  // namespace game
