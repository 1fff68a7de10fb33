/*
 * Carries the screen size into the UI early in the frame and the finished draw list out to the
 * renderer late in it.
 */
#include "engine/ui/UIOverlayLink.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"

namespace engine {

void UIOverlayLink::PollInput() {
    const PixelSize size = m_window ? m_window->DrawableSize() : m_render.ScreenSize();
    m_ui.SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
}

void UIOverlayLink::LateFrame() { m_render.DrawOverlay(m_ui.GetDrawList()); }

}  // namespace engine
