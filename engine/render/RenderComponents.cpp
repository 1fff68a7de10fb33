/*
 * Makes the renderer available to content by registering its component types, its data types and
 * its built-in assets under the names that JSON uses. The content entry point calls the component
 * one itself, so a caller with a library needs just that one call.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ContentLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    // These strings are what content writes as a component's "type"; changing one breaks the
    // content that uses it, even if the class keeps its name.
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<TextRenderer>("TextRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<ParticleBurst>("ParticleBurst");
}

void RegisterRenderContent(ContentLibrary& library) {
    RegisterRenderComponents(library.Components());
    library.RegisterDataType<Material>("Material");
    library.RegisterDataType<Mesh>("Mesh");
    library.RegisterDataType<RenderQualityLevels>("RenderQualityLevels");
    AddPrimitiveMeshes(library);
    // A Material left at its own default values, shared as const.
    library.Add<Material>("default", std::make_shared<const Material>());
}

}  // namespace engine
