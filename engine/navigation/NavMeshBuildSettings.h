#pragma once
// How a level's navmesh is baked: the agent it is made for and the voxel grid Recast works on. A level's
// content value; every field takes part in the bake's cache key.

#include "engine/content/FieldsFwd.h"

#include <string>

namespace engine {

struct NavMeshBuildSettings {
    static void Describe(Fields<NavMeshBuildSettings>& f);

    float agentRadius = 0.5f;       // metres kept clear of walls and obstacles
    float agentHeight = 2.f;        // metres of headroom an agent needs
    float agentMaxSlope = 45.f;     // steepest walkable ground, degrees (0..90)
    float agentStepHeight = 0.4f;   // tallest ledge an agent steps up or down, metres
    float cellSize = 0.3f;          // voxel width, metres: smaller is finer and slower
    float cellHeight = 0.2f;        // voxel height, metres
    float minRegionSize = 8.f;      // islands smaller than this many cells across are dropped
    float mergeRegionSize = 20.f;   // regions smaller than this many cells across merge into neighbours
    float maxEdgeLength = 12.f;     // longest polygon edge along walls, metres (0: unlimited)
    float maxEdgeError = 1.3f;      // how far a simplified wall edge may stray from the voxels, cells
    float detailSampleDistance = 6.f;   // height detail sampling step, cells (below 0.9: no detail)
    float detailMaxError = 1.f;         // how far the detail mesh may stray from the voxels, cells

    // "" when every value is in range, otherwise what is wrong with the first one that is not.
    std::string Problem() const;

    friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};

}  // namespace engine
