#pragma once
// Shows the interface canvas in a window: each frame it gives the UI the window's drawable size (ready for the
// layout) and hands the UI's draw list to the renderer (after the layout). Add it after the UISystem and before
// the RenderSystem:
//
//   auto& ui = engine.AddSystem(std::make_unique<engine::UISystem>());
//   engine.AddSystem(std::make_unique<engine::UIOverlayLink>(ui, render, window));

#include "engine/app/EngineSystem.h"

namespace engine {

class RenderSystem;
class UISystem;
class Window;

class UIOverlayLink final : public EngineSystem {
public:
    UIOverlayLink(UISystem& ui, RenderSystem& render, Window* window) : m_ui(ui), m_render(render), m_window(window) {}
    void PollInput() override;
    void LateFrame() override;

private:
    UISystem& m_ui;
    RenderSystem& m_render;
    Window* m_window;   // null: the renderer's screen size (headless runs)
};

}  // namespace engine
