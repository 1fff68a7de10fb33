#pragma once
// --debug: once the game manager is up, the developer tools (F3 the overlay, F2 the cheat menu) are made under
// it, so they live as long as the game does, across level switches. A run without the switch never has them.

#include "engine/app/EngineSystem.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class DebugToolsStart final : public engine::EngineSystem {
public:
    static constexpr const char* kTemplate = "ui/debug/debug_tools";

    explicit DebugToolsStart(engine::Engine& engine) : m_engine(engine) {}
    void LateFrame() override;

private:
    engine::Engine& m_engine;
    bool m_done = false;
};

}  // namespace game
