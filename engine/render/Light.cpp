/*
 * Keeps a light on the render system's list for as long as it is enabled; with no render system
 * found, both calls do nothing.
 */
#include "engine/render/Light.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Describe(Fields<Light>& f) { f("m_color", &Light::m_color)("m_intensity", &Light::m_intensity); }

void Light::OnEnable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Register(*this);
}

void Light::OnDisable() {
    if (RenderSystem* render = RenderSystem::Find()) render->Unregister(*this);
}

}  // namespace engine
