/*
 * The constructor registers component types, then SetUp adds the content that names them,
 * instantiates the system's object and fills the store before calling Create. From then on the
 * system works on the public fields of m_store, so a test can set coins or levels and read the
 * save counter without a save file. Events wait in the queue until it is processed, which Drain
 * does on demand.
 */
#pragma once
// Test fixture of the skins: a headless engine with the render and skin components, a small skin table (three
// character skins with hats, three weapons) and a skin system created over an in-memory store that counts its
// saves, with a listener that keeps every unlock and equip event. Tests only.

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UIComponents.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/SkinsContent.h"
#include "save/manager/ISettings.h"
#include "save/manager/ISkinSaveData.h"
#include "save/manager/SaveManagerContent.h"

#include <string>
#include <vector>

namespace game::testing {

// Stands in for both the save record and the settings, so one object is passed twice to Create. It
// does no checking of its own: indices are used as they come, and preventing duplicate unlocks or
// overspending is left to the system.
class MemorySkinStore final : public ISkinSaveData, public ISettings {
public:
    // The comma operator counts the call and then returns true, so a save always reports success.
    bool Save() override { return ++saves, true; }
    const List<int>& GetUnlockSkinIndices() const override { return unlocked; }
    void AddUnlockedSkinIndex(int skinIndex) override { unlocked.Add(skinIndex); }
    int GetEquippedSkin(int category) const override { return equipped[category]; }
    // The call carries only the skin, so its category has to be looked up. SetUp assigns
    // categoryOf; calling it while empty would throw std::bad_function_call.
    void SetEquippedSkin(int skinIndex) override { equipped[categoryOf(skinIndex)] = skinIndex; }
    int64_t GetCoins() const override { return coins; }
    void AddCoins(int64_t value) override { coins += value; }
    int GetNumLevelsCompleted() const override { return levelsCompleted; }
    int GetRVWatchCount(int skinIndex) const override { return watchCounts[skinIndex]; }
    void SetRVWatchCount(int skinIndex, int count) override { watchCounts[skinIndex] = count; }
    bool IsSfxOn() const override { return true; }
    bool IsMusicOn() const override { return true; }
    bool IsVibrationOn() const override { return true; }

    List<int> unlocked;
    // By category: Woodcutter (0) for characters and Axe (1) for weapons, the same two that SetUp
    // lists as unlocked.
    int equipped[2] = {0, 1};
    int64_t coins = 0;
    int levelsCompleted = 0;
    // By skin index. It is empty until SetUp sizes it to the table, which must happen before a
    // count is read or set.
    std::vector<int> watchCounts;
    int saves = 0;
    std::function<int(int)> categoryOf;
};

class SkinEventLog final : public IEventListener {
public:
    // The event manager is handed a pointer to this log, so the destructor has to take back both
    // registrations before the object goes away.
    SkinEventLog() {
        EventManager::AddListener(this, SkinUnlockedEvent::ID);
        EventManager::AddListener(this, SkinEquippedEvent::ID);
    }
    ~SkinEventLog() override {
        EventManager::RemoveListener(this, SkinUnlockedEvent::ID);
        EventManager::RemoveListener(this, SkinEquippedEvent::ID);
    }
    void OnEvent(const BaseEvent& event) override {
        // Index and source are joined so that one string comparison checks both: Viking unlocked
        // with the source "test" is logged as 9:test.
        if (const auto* e = event.As<SkinUnlockedEvent>()) unlocks.push_back(std::to_string(e->skinIndex) + ":" + e->unlockSource);
        if (const auto* e = event.As<SkinEquippedEvent>()) equips.push_back(e->skinIndex);
    }
    std::vector<std::string> unlocks;
    std::vector<int> equips;
};

// The skin table's rows, by index: the tests name skins by these.
enum TestSkin : int {
    kWoodcutter = 0,   // character, the first: unlocked and equipped
    kAxe = 1,          // weapon, the first: unlocked and equipped
    kKnight = 2,       // character, BuyWithCoins 100
    kKing = 3,         // character, royal: unlocked by the system's start-up
    kRanger = 4,       // character, WatchRV 3
    kHammer = 5,       // weapon, BuyWithCoins 50
    kRoyalScepter = 6, // weapon, royal
    kFarmer = 7,       // character, SpecialPopup1
    kMiner = 8,        // character, no route, needs 2 completed levels
    kViking = 9,       // character, no route
};

class SkinsTestWorld : public engine::TestWorld {
protected:
    SkinsTestWorld() {
        engine::RegisterRenderContent(Content());
        engine::RegisterUIContent(Content());
        RegisterSaveManagerContent(Content());
        RegisterSkinsContent(Content());
    }

    void SetUp() override {
        AddContent("mat/red", R"({"data": "Material", "values": {"color": "#ff0000"}})");
        AddContent("mat/blue", R"({"data": "Material", "values": {"color": "#0000ff"}})");
        for (const char* weapon : {"Axe", "Hammer", "Royal Scepter"}) {
            // The weapon's name serves as both content path and object name. The table rows point
            // at the path, while a weapon already in a hand is matched to its row by the object's
            // name.
            AddContent(std::string("weapon/") + weapon, std::string(R"({"object": {"name": ")") + weapon +
                       R"(", "components": [{"type": "WeaponSkinObject"}, {"type": "MeshRenderer", "m_mesh": "cube"}]}})");
        }
        AddContent("skins", R"({"data": "SkinTable", "values": {"m_dataArray": [)" + std::string(kSkinRows) + "]}}");
        // The first cost entry is for characters, the second for weapons. Only weapons have an
        // added amount, 1 for sub-category 0, and their list is short enough for two unlocked
        // weapons to run past its end.
        AddContent("system", R"({"object": {"name": "Skins", "components": [{"type": "SkinSystem", "m_skinTable": "skins",
            "m_unlockRandomCostsPerCategory": [{"m_unlockRandomCosts": [10, 20, 30, 40]},
                                               {"m_unlockRandomCosts": [5, 15], "m_unlockRandomCostToAddBySubCategory": [1]}]}]}})");
        engine::GameObject& object = engine::Instantiate(*Content().FindTemplate("system"));
        m_system = object.GetComponent<SkinSystem>();
        // The lambda reads m_system when it is called, so the category comes from the same table
        // the system uses.
        m_store.categoryOf = [this](int i) { return m_system->Table().CategoryOf(i); };
        // The store is filled before Create, like a record that has already been loaded. King and
        // Royal Scepter are not added here, because start-up grants them.
        m_store.unlocked.Add(kWoodcutter);
        m_store.unlocked.Add(kAxe);
        m_store.watchCounts.assign(static_cast<size_t>(m_system->SkinCount()), 0);
        m_system->Create(m_store, m_store, nullptr);
    }

    // Delivers the queued events.
    void Drain() { EventManager::Process(1e9); }

    // Row order defines the skin indices, so it must match TestSkin. A row inserted in the middle
    // would shift every index after it, including the defaults in the store's equipped array if it
    // came before Axe.
    static constexpr const char* kSkinRows = R"(
        {"m_name": "Woodcutter", "m_category": "Character", "m_icon": "ui/circle", "m_mesh": "cube", "m_material": "mat/blue"},
        {"m_name": "Axe", "m_category": "Weapon", "m_icon": "ui/circle", "m_object": "weapon/Axe"},
        {"m_name": "Knight", "m_category": "Character", "m_flags": ["BuyWithCoins"], "m_costCoins": 100,
         "m_icon": "ui/circle", "m_mesh": "sphere", "m_material": "mat/red"},
        {"m_name": "King", "m_category": "Character", "m_icon": "ui/circle", "m_mesh": "cylinder", "m_material": "default"},
        {"m_name": "Ranger", "m_category": "Character", "m_flags": ["WatchRV"], "m_rvWatchCount": 3,
         "m_icon": "ui/circle", "m_mesh": "cube", "m_material": "default"},
        {"m_name": "Hammer", "m_category": "Weapon", "m_flags": ["BuyWithCoins"], "m_costCoins": 50,
         "m_icon": "ui/circle", "m_object": "weapon/Hammer"},
        {"m_name": "Royal Scepter", "m_category": "Weapon", "m_icon": "ui/circle", "m_object": "weapon/Royal Scepter"},
        {"m_name": "Farmer", "m_category": "Character", "m_flags": ["SpecialPopup1"], "m_icon": "ui/circle",
         "m_mesh": "cube", "m_material": "default"},
        {"m_name": "Miner", "m_category": "Character", "m_requiredCompletedLevelCount": 2, "m_icon": "ui/circle",
         "m_mesh": "cube", "m_material": "default"},
        {"m_name": "Viking", "m_category": "Character", "m_icon": "ui/circle", "m_mesh": "cube", "m_material": "default"})";

    MemorySkinStore m_store;
    // Constructed with the fixture, so it is already listening when SetUp creates the system.
    SkinEventLog m_events;
    SkinSystem* m_system = nullptr;
};

}  // namespace game::testing
