/*
 * Keeps reset callbacks for the whole process and runs them in the order they were added.
 */
#include "engine/scene/ProcessState.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first use, so static initialisers can already register.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void ProcessState::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ProcessState::ResetAll() {
    for (auto& reset : Resets()) reset();
}

}  // namespace engine
