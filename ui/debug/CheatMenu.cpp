/*
 * Connects the cheat buttons to game actions and toggles their panel with F2. Awake subscribes
 * each button to AddLoot, JumpTo or GrantBuffs, which look up the current manager, level or player
 * at the moment of the press. Each does nothing when its target is missing, so a press in the
 * middle of a load has no effect.
 */
#include "ui/debug/CheatMenu.h"

#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game {

void CheatMenu::Describe(engine::Fields<CheatMenu>& f) {
    f("m_panel", &CheatMenu::m_panel)("m_lootButtons", &CheatMenu::m_lootButtons)(
        "m_lootAmounts", &CheatMenu::m_lootAmounts)("m_worldButtons", &CheatMenu::m_worldButtons)(
        "m_arenaButtons", &CheatMenu::m_arenaButtons)("m_buffButton", &CheatMenu::m_buffButton)(
        "m_buffs", &CheatMenu::m_buffs);
}

void CheatMenu::Awake() {
    const auto subscribe = [this](const engine::Ref<engine::Button>& ref, auto action) {
        // Buttons left unset are skipped. m_clicks holds the subscriptions as long as the
        // component lives, which matters because the actions capture this.
        if (engine::Button* button = ref.Get()) m_clicks.push_back(button->OnClick.Subscribe(action));
    };
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    for (int i = 0; i < kLootTypeCount; ++i) subscribe(m_lootButtons[i], [this, i] { AddLoot(static_cast<LootType>(i)); });
    for (size_t i = 0; i < m_worldButtons.size(); ++i) {
        subscribe(m_worldButtons[i], [this, i] { JumpTo(LevelType::Peaceful, static_cast<int>(i)); });
    }
    for (size_t i = 0; i < m_arenaButtons.size(); ++i) {
        subscribe(m_arenaButtons[i], [this, i] { JumpTo(LevelType::Dungeon, static_cast<int>(i)); });
    }
    subscribe(m_buffButton, [this] { GrantBuffs(); });
}

bool CheatMenu::Visible() const {
    const engine::GameObject* panel = m_panel.Get();
    return panel && panel->ActiveSelf();
}

void CheatMenu::SetVisible(bool visible) {
    if (engine::GameObject* panel = m_panel.Get()) panel->SetActive(visible);
}

void CheatMenu::Update() {
    const engine::Input* input = engine::Input::Find();
    if (input && input->KeyDown(engine::Key::F2)) SetVisible(!Visible());
}

void CheatMenu::AddLoot(LootType type) {
    GameManager* manager = GameManager::Instance();
    // The range test comes before the array access: Count or a negative kind would read outside
    // m_lootAmounts.
    if (!manager || type < LootType::Wood || type >= LootType::Count) return;
    const int amount = m_lootAmounts[Index(type)];
    manager->SaveManager().AddLoot(type, amount, true);
    engine::Log::Info("cheat: {} {}", amount, engine::EnumToName(type));
}

void CheatMenu::JumpTo(LevelType levelType, int levelIndex) {
    GameManager* manager = GameManager::Instance();
    // A jump is refused while another switch is under way.
    if (!manager || manager->IsSwitchingLevel()) return;
    // Only Dungeon picks the arenas; any other type means the main worlds.
    const auto& levels = levelType == LevelType::Dungeon ? manager->m_dungeonLevels : manager->m_mainWorldLevels;
    // There may be more buttons than levels: with three levels, the fourth button (index 3) does
    // nothing.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return;
    engine::Log::Info("cheat: to {} {}", engine::EnumToName(levelType), levelIndex);
    manager->SwitchLevel(levelType, levelIndex, "", false);
}

void CheatMenu::GrantBuffs() {
    const LevelManager* level = LevelManager::Instance();
    // Level, player and status may each be missing, and a null at any step ends in the return
    // below.
    engine::GameObject* player = level ? level->Player() : nullptr;
    CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr;
    if (!status) return;
    for (const Buff& buff : m_buffs) status->SetBuff(buff.type, buff.data);
    engine::Log::Info("cheat: {} buffs", m_buffs.size());
}

}  // namespace game
