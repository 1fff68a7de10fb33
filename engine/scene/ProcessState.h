#pragma once
// Process-wide state of the game (the event bus, the counted pause, well-known instances) registers a reset here
// when it is first created, so a fresh engine in a test starts from a clean process.

#include <functional>

namespace engine {

namespace ProcessState {
void AddReset(std::function<void()> reset);
void ResetAll();
}  // namespace ProcessState

}  // namespace engine
