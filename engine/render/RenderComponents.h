#pragma once
// What content may name from the renderer: its components, the Material and Mesh data types, the primitive
// meshes ("cube", "sphere", "cylinder", "capsule", "cone", "plane", "quad") and a plain white material
// ("default").

namespace engine {

class ComponentRegistry;
class ContentLibrary;

void RegisterRenderComponents(ComponentRegistry& registry);
// Registers the components too.
void RegisterRenderContent(ContentLibrary& library);

}  // namespace engine
