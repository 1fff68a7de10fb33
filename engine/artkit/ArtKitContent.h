#pragma once
// The art kit's content types: "ArtMesh" files (ArtMeshRecipe) load as meshes that renderers name like any other.

namespace engine {

class ContentLibrary;

void RegisterArtKitContent(ContentLibrary& library);

}  // namespace engine
