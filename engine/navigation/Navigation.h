#pragma once
// What content may name from the navigation module.

namespace engine {

class ComponentRegistry;
class ContentLibrary;

void RegisterNavigationComponents(ComponentRegistry& registry);   // NavMeshSurface
void RegisterNavigationDataTypes(ContentLibrary& library);        // NavMeshBuildSettings

}  // namespace engine
