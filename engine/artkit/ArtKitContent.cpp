/*
 * Registers ArtMeshRecipe under the type name "ArtMesh" as a recipe producing a Mesh.
 */
#include "engine/artkit/ArtKitContent.h"

#include "engine/artkit/ArtMeshRecipe.h"
#include "engine/content/ContentLibrary.h"

namespace engine {

void RegisterArtKitContent(ContentLibrary& library) { library.RegisterRecipeType<ArtMeshRecipe, Mesh>("ArtMesh"); }

}  // namespace engine
