/*
 * Keeps the text, visibility and revision of each loot kind for readers that poll them through
 * Instance. Awake fills everything from the save record, so counters have a value before a level
 * exists. Update then takes targets from the player's loot holder, moves the animators toward them
 * and calls Show for the kinds whose number or capacity changed. Show is the one place that writes
 * a text, and it records the value and moves the revision with it.
 */
#include "ui/game/LootCountManager.h"

#include "engine/content/Fields.h"
#include "engine/scene/Ref.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "save/manager/SaveDataManager.h"
#include "ui/game/LootCountText.h"

#include <optional>

namespace game {

namespace {

engine::Ref<LootCountManager>& CurrentLootCounts() {
    static engine::Ref<LootCountManager> instance;
    return instance;
}

int SavedCount(const SaveData& record, int kind) {
    const auto& counts = record.m_lootTypeCounts;
    // A record with no counts, or with fewer entries than there are kinds, reads as 0.
    return counts && kind < counts->Count() ? (*counts)[kind] : 0;
}

}  // namespace

void LootCountManager::Describe(engine::Fields<LootCountManager>& f) {
    f("m_lootCountTextAnimDuration", &LootCountManager::m_lootCountTextAnimDuration);
}

LootCountManager* LootCountManager::Instance() { return CurrentLootCounts().Get(); }

const std::string& LootCountManager::GetLootCountString(LootType lootType) const {
    // The method returns a reference, so an unknown kind needs a string that outlives the call.
    static const std::string none;
    const int kind = static_cast<int>(lootType);
    return kind >= 0 && kind < kKinds ? m_lootCountStrings[kind] : none;
}

bool LootCountManager::IsLootCountVisible(LootType lootType) const {
    const int kind = static_cast<int>(lootType);
    return kind >= 0 && kind < kKinds && m_lootCountsVisible[kind];
}

int LootCountManager::Revision(LootType lootType) const {
    const int kind = static_cast<int>(lootType);
    return kind >= 0 && kind < kKinds ? m_revisions[kind] : 0;
}

void LootCountManager::Awake() {
    GameManager* manager = GameManager::Instance();
    for (int kind = 0; kind < kKinds; ++kind) {
        const auto type = static_cast<LootType>(kind);
        const int saved = manager ? SavedCount(manager->SaveManager().Data(), kind) : 0;
        m_lootCountAnimators[kind].Reset(saved, true, m_lootCountTextAnimDuration, 0.001f);
        m_lootCountsVisible[kind] =
            type == LootType::Gold || (manager && manager->SaveManager().IsLootTypeVisible(type));
        Show(kind, m_lootCountAnimators[kind].CurrentValue(), std::nullopt);
    }
    // Published last, when every kind already has its text and visibility.
    CurrentLootCounts() = this;
}

void LootCountManager::OnDestroy() {
    // Another manager may have taken the slot since; its entry must stay.
    if (CurrentLootCounts().Get() == this) CurrentLootCounts().Reset();
}

void LootCountManager::Show(int kind, double value, std::optional<double> capacity) {
    m_lootCountStrings[kind] = LootCountText(static_cast<LootType>(kind), value, capacity);
    m_shownValues[kind] = value;
    ++m_revisions[kind];
}

void LootCountManager::Update() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    GameManager* manager = GameManager::Instance();
    const GameManagerData* data = GameManager::Data();
    ILootHolder* holder = level->PlayerLootHolder();
    std::optional<double> capacity;
    if (data && data->m_lootCapacityEnabled) {
        auto* status = dynamic_cast<CharacterStatus*>(level->PlayerStatus());
        // With the rule on but no CharacterStatus the capacity is 0, which is distinct from the
        // empty value that means the rule is off.
        capacity = status ? status->GetStats().lootCapacity : 0;
    }
    // Awake makes its texts without a capacity and m_shownCapacity starts empty, so with the rule
    // on the first pass rebuilds every kind.
    const bool capacityMoved = capacity != m_shownCapacity;
    m_shownCapacity = capacity;
    for (int kind = 0; kind < kKinds; ++kind) {
        const auto type = static_cast<LootType>(kind);
        UINumberTextAnimator& animator = m_lootCountAnimators[kind];
        // Without a holder the last target stands, and a count under way still runs to its end.
        if (holder) animator.SetTargetValue(holder->GetLootCount(type));
        if (animator.CurrentValue() != animator.TargetValue()) animator.Update();
        // Must come before Show, which overwrites the shown value compared here. Counting down
        // makes no tick.
        if (type == LootType::Gold && animator.CurrentValue() > m_shownValues[kind]) {
            m_currencyTick.PlayWithCooldown(kCurrencyTickSpacing);
        }
        if (capacityMoved || animator.CurrentValue() != m_shownValues[kind]) Show(kind, animator.CurrentValue(), capacity);
        // Tests the target, not the animated number, so the row appears as soon as loot is held,
        // while its text may still be counting up. The revision moves here as well because Show
        // may not have run for this kind in this pass.
        if (!m_lootCountsVisible[kind] && animator.TargetValue() > 0) {
            if (manager) manager->SaveManager().AddLootTypeVisible(type);
            m_lootCountsVisible[kind] = true;
            ++m_revisions[kind];
        }
    }
}

}  // namespace game
