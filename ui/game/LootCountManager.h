#pragma once
// The source of the HUD's loot counter texts: per loot kind a number that counts toward the player's carried
// amount, and whether the kind has a row at all. Gold always has one; any other kind gets one the first time the
// player holds some, and keeps it (the save record remembers it across runs).
//
// Work is done per change: a kind's text is made again only when its shown number or the capacity moves, and its
// revision then moves, so a row copies the text only after a change. The save record hears of a kind once, when
// it first gets a row. The gold counter ticks ("currency_added_tick") while it counts up, a few times a count.

#include "audio/SoundCue.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "game/shared/LootType.h"
#include "ui/framework/UINumberTextAnimator.h"

#include <array>
#include <optional>
#include <string>

namespace game {

class LootCountManager final : public engine::Component {
public:
    static void Describe(engine::Fields<LootCountManager>& f);
    float m_lootCountTextAnimDuration = 0.3f;   // seconds a counter takes to reach a new count

    static LootCountManager* Instance();

    // "" and false for kinds outside Wood … GoldBar.
    const std::string& GetLootCountString(LootType lootType) const;
    bool IsLootCountVisible(LootType lootType) const;
    // Moves whenever the kind's text or visibility changes.
    int Revision(LootType lootType) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr int kKinds = static_cast<int>(LootType::Count);
    static constexpr float kCurrencyTickSpacing = 0.06f;   // seconds at least between two ticks
    void Show(int kind, double value, std::optional<double> capacity);

    std::array<std::string, kKinds> m_lootCountStrings;
    std::array<bool, kKinds> m_lootCountsVisible {};
    std::array<UINumberTextAnimator, kKinds> m_lootCountAnimators;
    std::array<int, kKinds> m_revisions {};
    std::array<double, kKinds> m_shownValues {};
    std::optional<double> m_shownCapacity;
    SoundCue m_currencyTick {"currency_added_tick"};
};

}  // namespace game
