/*
 * Bundles callbacks through which characters reach the tuning, the save record and the current
 * level. Each one looks its manager up at the moment of the call, so a level change or a late
 * start needs no new bundle, and each reports an absent manager as an empty optional or null.
 */
#include "game/flow/CharacterSources.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game {

CharacterServices::Sources GameCharacterSources(std::function<ICharacterHud*()> hud) {
    return {
        .tuning = []() -> std::optional<CharacterTuning> {
            const GameManagerData* data = GameManager::Data();
            if (!data) return std::nullopt;
            // Carries a pointer to the stats table inside the tuning data, not a copy, so the
            // result must not outlive that data.
            return CharacterTuning{&data->m_playerStatsByLevel, data->m_reviveKillRadius,
                                   data->m_reviveInvulnerableDuration, data->m_rigidbodyDisableRange,
                                   data->m_minionDestroyDisabledResourcesRange,
                                   data->m_minionDestroyDisabledResourcesDelay, data->m_screenShakePlayerTakeDamage};
        },
        .saveRecord = []() -> SaveData* {
            GameManager* manager = GameManager::Instance();
            return manager ? &manager->SaveManager().Data() : nullptr;
        },
        .level = []() -> std::optional<CharacterLevel> {
            LevelManager* level = LevelManager::Instance();
            if (!level) return std::nullopt;
            // A snapshot: the state is read now, while the pointers lead into the live level. Ask
            // again rather than keep it across a level change.
            return CharacterLevel{&level->GetGameObject(), level->Player(), level->m_killY,
                                  level->State() == LevelState::Playing, level->m_levelType == LevelType::Dungeon,
                                  &level->Resources(), &level->Enemies()};
        },
        .hud = std::move(hud),
    };
}

}  // namespace game
