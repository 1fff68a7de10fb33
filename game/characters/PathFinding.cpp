/*
 * Plans and walks navmesh paths for characters. A plan snaps the goal onto the navmesh and
 * computes a route to it; the caller keeps the path and a corner index and hands both back each
 * time it wants the next corner. The one piece of shared state is a process-wide ration record
 * that counts plans by frame. Planning does not consult that record itself, so a caller must take
 * a query first and plan only when it is granted.
 */
#include "game/characters/PathFinding.h"

#include "engine/app/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/ProcessState.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace game {
namespace {

// count belongs to the frame stored beside it and means nothing for another frame, while worst
// carries over between frames until a reset.
struct QueryRation {
    int64_t frame = -1;
    int count = 0;
    int worst = 0;
};

// The reset hook is added from the static's initializer, so it is added once, on first use. The
// hook calls Ration() only when it runs, after the static exists; a call during initialization
// would re-enter the initializer.
QueryRation& Ration() {
    static QueryRation ration = [] {
        engine::ProcessState::AddReset([] { Ration() = QueryRation(); });
        return QueryRation();
    }();
    return ration;
}

engine::NavigationSystem* PathNavigation() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->GetSystem<engine::NavigationSystem>() : nullptr;
}

float PathDistance(const engine::Vector3& a, const engine::Vector3& b, bool ignoreY) {
    return ignoreY ? glm::length(engine::Vector2(a.x - b.x, a.z - b.z)) : glm::length(a - b);
}

}  // namespace

bool PathFinding::FindPath(const engine::Vector3& from, const engine::Vector3& to, engine::NavPath& path,
                           int& cornerIndex, engine::Vector3& resultTargetPos, bool ignoreY) {
    resultTargetPos = engine::Vector3(0.f);
    engine::NavigationSystem* navigation = PathNavigation();
    if (!navigation) return false;
    // The search radius is the distance still to travel, so a far goal may snap a long way and a
    // near one hardly at all.
    const std::optional<engine::Vector3> goal = navigation->SamplePosition(to, glm::length(to - from));
    if (!goal) return false;
    engine::Vector3 start = from;
    if (ignoreY) start.y = goal->y;
    const engine::NavPathStatus status = navigation->CalculatePath(start, *goal, path);
    if (status == engine::NavPathStatus::Invalid) return false;
    // A partial path also restarts the index here, although the call then returns false.
    cornerIndex = 0;
    if (status != engine::NavPathStatus::Complete) return false;
    resultTargetPos = *goal;
    return true;
}

bool PathFinding::GetNextPositionOnPath(const engine::Vector3& current, float epsilon, bool ignoreY,
                                        const engine::NavPath& path, int& cornerIndex, engine::Vector3& next) {
    next = engine::Vector3(0.f);
    const int count = static_cast<int>(path.corners.size());
    if (count == 0) return false;
    // The index may be left over from a longer path, so it is brought into range before it is
    // used.
    cornerIndex = std::clamp(cornerIndex, 0, count - 1);
    next = path.corners[static_cast<size_t>(cornerIndex)];
    if (PathDistance(current, next, ignoreY) >= epsilon) return true;
    // On this false return next holds the last corner, not zero.
    if (cornerIndex == count - 1) return false;
    // One call advances one corner at most: from index 0 it returns corner 1 without testing
    // whether that one is already within epsilon.
    ++cornerIndex;
    next = path.corners[static_cast<size_t>(cornerIndex)];
    return true;
}

bool PathFinding::SamplePosition(engine::Vector3& position, float maxDistance) {
    engine::NavigationSystem* navigation = PathNavigation();
    const std::optional<engine::Vector3> point = navigation ? navigation->SamplePosition(position, maxDistance)
                                                            : std::nullopt;
    if (!point) return false;
    position = *point;
    return true;
}

bool PathFinding::TryTakeQuery() {
    QueryRation& ration = Ration();
    const int64_t frame = engine::Time::Current().FrameCount();
    // The first query of a new frame clears the count, so nothing has to run at the frame's start.
    // With a limit of 8, the ninth call in a frame is refused and not counted.
    if (ration.frame != frame) {
        ration.frame = frame;
        ration.count = 0;
    }
    if (ration.count >= kMaxQueriesPerFrame) return false;
    ++ration.count;
    ration.worst = std::max(ration.worst, ration.count);
    return true;
}

int PathFinding::QueriesThisFrame() {
    const QueryRation& ration = Ration();
    // When no query was taken this frame, count still belongs to an earlier one, hence the zero.
    return ration.frame == engine::Time::Current().FrameCount() ? ration.count : 0;
}

int PathFinding::WorstFrameQueries() { return Ration().worst; }

void PathFinding::ResetQueryCounts() { Ration() = QueryRation(); }

}  // namespace game
