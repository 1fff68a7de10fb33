/*
 * Binds the component's fields to names and keeps it registered with the render system while
 * enabled.
 */
#include "engine/render/TextRenderer.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TextRenderer::Describe(Fields<TextRenderer>& f) {
    f("m_text", &TextRenderer::m_text)("m_color", &TextRenderer::m_color)("m_size", &TextRenderer::m_size)(
        "m_alignment", &TextRenderer::m_alignment)("m_faceCamera", &TextRenderer::m_faceCamera);
}

void TextRenderer::OnEnable() {
    // Find can give null; the component then stays unregistered until it is next enabled.
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void TextRenderer::OnDisable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

}  // namespace engine
