#pragma once
// The saved state of constructions, buildings and loot miners is keyed by their UUID, so two objects of one level
// with the same UUID would share one saved entry and overwrite each other's progress.

#include <string>

namespace engine {
class Template;
}

namespace game {

// "" when every UUID of the level template is its own; else what repeats and the two objects that hold it.
std::string DuplicateUuidProblem(const engine::Template& level);

}  // namespace game
