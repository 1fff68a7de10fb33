/*
 * Turns an object's tag into its character type by comparing it with four known tags; another tag
 * gives None.
 */
#include "game/shared/CharacterType.h"

namespace game {

CharacterType CharacterTypeOfTag(engine::Tag tag) {
    // Static, so Tag::Of runs on the first call only.
    static const engine::Tag player = engine::Tag::Of("Player");
    static const engine::Tag minion = engine::Tag::Of("Minion");
    static const engine::Tag enemy = engine::Tag::Of("Enemy");
    static const engine::Tag pet = engine::Tag::Of("Pet");
    if (tag == player) return CharacterType::Player;
    if (tag == minion) return CharacterType::Minion;
    if (tag == enemy) return CharacterType::Enemy;
    if (tag == pet) return CharacterType::Pet;
    return CharacterType::None;
}

}  // namespace game
