#pragma once
// --arena N: once the game is ready, the run goes into arena N as if the player had walked through the main
// world's arena gate, so an unattended run or a screenshot reaches the fighting without hours of building first.

#include "engine/app/EngineSystem.h"

namespace game {

class ArenaStart final : public engine::EngineSystem {
public:
    explicit ArenaStart(int arena) : m_arena(arena) {}
    void LateFrame() override;

private:
    int m_arena;
    bool m_done = false;
};

}  // namespace game
