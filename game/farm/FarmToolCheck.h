#pragma once
// The load-time check that farm content names only tools the tuning data describes.

#include "game/shared/FarmToolType.h"

#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

// Fails the load for a tool without a FarmToolParam in the shipped tuning data ("data/game_manager_data").
// Content loaded without that asset (small test worlds) is checked at run time by the lookup's log line.
void RequireFarmToolParams(const std::vector<FarmToolType>& tools, engine::DecodeContext& context);

}  // namespace game
