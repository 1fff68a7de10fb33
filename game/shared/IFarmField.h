#pragma once
// A farm field as the character working it sees it: its current stage, which tools work that stage, and its
// tiles, which the character's working step advances. The field component above the characters implements it.

#include "engine/math/Math.h"
#include "game/shared/FarmToolType.h"

namespace game {

struct FarmParam;

class IFarmField {
public:
    virtual ~IFarmField() = default;
    virtual int StateIdx() const = 0;
    virtual bool IsCorrectTool(FarmToolType tool, int stage) const = 0;
    virtual int TileCountInState(int stage) const = 0;
    // Tiles by index; a tile whose object is gone is skipped (TryGetTilePosition false).
    virtual int TileCount() const = 0;
    virtual bool TryGetTilePosition(int index, engine::Vector3& position) const = 0;
    virtual bool AdvanceTile(int index, const engine::Vector3& attackerPos, const FarmParam& param) = 0;
};

// The mini-game a character takes part in, as the HUD sees it: how much of what hung there has come down.
class IFarmMiniGame {
public:
    virtual ~IFarmMiniGame() = default;
    virtual float Progress() const = 0;   // 0..1
};

}  // namespace game
