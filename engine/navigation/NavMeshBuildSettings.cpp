/*
 * Ties the bake settings to their names in content and checks their values. Describe lists the
 * fields for the content system, and Problem, which the builder calls before any bake phase runs,
 * turns the first value out of range into a readable message. A new setting needs an entry in
 * both.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include "engine/content/Fields.h"

#include <fmt/format.h>

namespace engine {

void NavMeshBuildSettings::Describe(Fields<NavMeshBuildSettings>& f) {
    f("agentRadius", &NavMeshBuildSettings::agentRadius)
     ("agentHeight", &NavMeshBuildSettings::agentHeight)
     ("agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope)
     ("agentStepHeight", &NavMeshBuildSettings::agentStepHeight)
     ("cellSize", &NavMeshBuildSettings::cellSize)
     ("cellHeight", &NavMeshBuildSettings::cellHeight)
     ("minRegionSize", &NavMeshBuildSettings::minRegionSize)
     ("mergeRegionSize", &NavMeshBuildSettings::mergeRegionSize)
     ("maxEdgeLength", &NavMeshBuildSettings::maxEdgeLength)
     ("maxEdgeError", &NavMeshBuildSettings::maxEdgeError)
     ("detailSampleDistance", &NavMeshBuildSettings::detailSampleDistance)
     ("detailMaxError", &NavMeshBuildSettings::detailMaxError);
}

std::string NavMeshBuildSettings::Problem() const {
    struct Range {
        const char* name;
        float value, min, max;
        const char* unit;
    };
    // Built on each call because two limits depend on other fields: an agent is at least one voxel
    // high, and its step is no taller than itself. With cellHeight 0.2, an agentHeight of 0.1
    // gives "agentHeight must be between 0.2 and 100 metres". cellHeight stands before
    // agentHeight, so a bad voxel height is reported itself rather than through the limit it sets.
    const Range ranges[] = {
        {"cellSize", cellSize, 0.01f, 10.f, "metres"},
        {"cellHeight", cellHeight, 0.01f, 10.f, "metres"},
        {"agentRadius", agentRadius, 0.f, 100.f, "metres"},
        {"agentHeight", agentHeight, cellHeight, 100.f, "metres"},
        {"agentMaxSlope", agentMaxSlope, 0.f, 89.f, "degrees"},
        {"agentStepHeight", agentStepHeight, 0.f, agentHeight, "metres"},
        {"minRegionSize", minRegionSize, 0.f, 1000.f, "cells"},
        {"mergeRegionSize", mergeRegionSize, 0.f, 1000.f, "cells"},
        {"maxEdgeLength", maxEdgeLength, 0.f, 1000.f, "metres"},
        {"maxEdgeError", maxEdgeError, 0.f, 100.f, "cells"},
        {"detailSampleDistance", detailSampleDistance, 0.f, 1000.f, "cells"},
        {"detailMaxError", detailMaxError, 0.f, 100.f, "cells"},
    };
    for (const Range& r : ranges) {
        // Written as "not inside" so NaN fails too: these come from content or from code.
        if (!(r.value >= r.min && r.value <= r.max)) {
            return fmt::format("{} must be between {:g} and {:g} {}", r.name, r.min, r.max, r.unit);
        }
    }
    return "";
}

}  // namespace engine
