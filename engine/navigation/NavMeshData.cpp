/*
 * Releases Detour meshes through dtFreeNavMesh, so users of NavMeshData.h need no Detour header.
 */
#include "engine/navigation/NavMeshData.h"

#include <DetourNavMesh.h>

namespace engine {

void FreeDetourNavMesh::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

}  // namespace engine
