#pragma once
// The developer's cheat menu (F2 shows and hides it): buttons that add loot to the player's stock, jump to a
// main world or an arena, and grant the boost buffs, so a developer reaches any part of the game in seconds.
// Only a run started with --debug has it.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/flow/LevelType.h"
#include "game/shared/Buff.h"
#include "game/shared/LootType.h"

#include <array>
#include <vector>

namespace engine {
class Button;
}  // namespace engine

namespace game {

class CheatMenu final : public engine::Component {
public:
    static void Describe(engine::Fields<CheatMenu>& f);
    engine::Ref<engine::GameObject> m_panel;   // shown and hidden as a whole
    std::array<engine::Ref<engine::Button>, kLootTypeCount> m_lootButtons;   // by loot kind
    std::array<int, kLootTypeCount> m_lootAmounts {100, 100, 1000, 10};      // what one press adds, by loot kind
    std::vector<engine::Ref<engine::Button>> m_worldButtons;                 // button i: main world i
    std::vector<engine::Ref<engine::Button>> m_arenaButtons;                 // button i: arena i
    engine::Ref<engine::Button> m_buffButton;
    std::vector<Buff> m_buffs;                                               // what the buff button grants

    bool Visible() const;
    void SetVisible(bool visible);

    void AddLoot(LootType type);
    void JumpTo(LevelType levelType, int levelIndex);
    void GrantBuffs();

    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Subscription> m_clicks;
};

}  // namespace game
