/*
 * Makes the module's component type and its settings type known to content under the names that
 * content files use for them.
 */
#include "engine/navigation/Navigation.h"

#include "engine/content/ContentLibrary.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshSurface>("NavMeshSurface");
}

void RegisterNavigationDataTypes(ContentLibrary& library) {
    library.RegisterDataType<NavMeshBuildSettings>("NavMeshBuildSettings");
}

}  // namespace engine
