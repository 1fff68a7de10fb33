#pragma once
// Shows the interface canvas in a window: each frame it gives the UI the window's drawable size (ready for the
// layout) and hands the UI's draw list to the renderer (after the layout). Add it after the UISystem and before
// the RenderSystem:
//
//   auto& ui = engine.AddSystem(std::make_unique<engine::UISystem>());
//   engine.AddSystem(std::make_unique<game::UIOverlayLink>(ui, render, window));

#include "engine/app/EngineSystem.h"

namespace engine {
class RenderSystem;
class UISystem;
class Window;
}  // namespace engine

namespace game {

class UIOverlayLink final : public engine::EngineSystem {
public:
    UIOverlayLink(engine::UISystem& ui, engine::RenderSystem& render, engine::Window* window)
        : m_ui(ui), m_render(render), m_window(window) {}
    void PollInput() override;
    void LateFrame() override;

private:
    engine::UISystem& m_ui;
    engine::RenderSystem& m_render;
    engine::Window* m_window;   // null: the renderer's screen size (headless runs)
};

}  // namespace game
