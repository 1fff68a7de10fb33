#pragma once
// The path follower shared by enemies, minions and pets: a complete path from a character to a goal over the
// level's navmesh, walked corner by corner. Every character that follows a path plans through here, so here is
// also where path planning is rationed: at most kMaxQueriesPerFrame plans a frame across the level; a character
// refused keeps its old path and asks again next frame.

#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>

namespace game {

class PathFinding {
public:
    static constexpr int kMaxQueriesPerFrame = 8;

    // A complete path into `path` (its storage reused) from `from` to the navmesh point nearest `to` within their
    // distance; cornerIndex 0 and resultTargetPos the reached point. False, with resultTargetPos zero, when the
    // goal has no navmesh point near it or the path is partial or invalid. With ignoreY the start takes the
    // goal's height.
    static bool FindPath(const engine::Vector3& from, const engine::Vector3& to, engine::NavPath& path,
                         int& cornerIndex, engine::Vector3& resultTargetPos, bool ignoreY);
    // The corner to steer to from `current`. A corner closer than epsilon (horizontally with ignoreY) counts as
    // reached and the index moves on; false (next zero) with no corners, and once the last corner is reached.
    static bool GetNextPositionOnPath(const engine::Vector3& current, float epsilon, bool ignoreY,
                                      const engine::NavPath& path, int& cornerIndex, engine::Vector3& next);
    // Moves `position` onto the nearest navmesh point within maxDistance; false (unchanged) when there is none.
    static bool SamplePosition(engine::Vector3& position, float maxDistance);

    // Takes one plan of this frame's ration; false once the ration is spent.
    static bool TryTakeQuery();
    static int QueriesThisFrame();
    // The most plans any frame has taken since the last reset (benchmarks and tests report it).
    static int WorstFrameQueries();
    static void ResetQueryCounts();
};

}  // namespace game
