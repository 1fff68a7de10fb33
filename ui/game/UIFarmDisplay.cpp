/*
 * Polls the player's CharacterStatus each frame and touches the widgets only when something
 * differs from the last frame, kept in m_shown and m_filled.
 */
#include "ui/game/UIFarmDisplay.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/LevelManager.h"
#include "game/shared/IFarmField.h"

namespace game {

void UIFarmDisplay::Describe(engine::Fields<UIFarmDisplay>& f) {
    f("m_panel", &UIFarmDisplay::m_panel)("m_fill", &UIFarmDisplay::m_fill);
}

void UIFarmDisplay::Update() {
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    const CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr;
    const IFarmMiniGame* game = status && status->IsInFarmMinigame() ? status->FarmMinigame() : nullptr;
    const bool shown = game != nullptr;
    if (shown != m_shown) {
        m_shown = shown;
        if (engine::GameObject* panel = m_panel.Get()) panel->SetActive(shown);
    }
    if (!game) return;
    const float progress = game->Progress();
    // Compares with the last value written, not a tolerance. m_filled starts at -1, so a first
    // progress of 0 is still written, and it keeps its value while the panel is hidden.
    if (progress == m_filled) return;
    m_filled = progress;
    if (engine::Image* fill = m_fill.Get()) fill->SetFillAmount(progress);
}

}  // namespace game
