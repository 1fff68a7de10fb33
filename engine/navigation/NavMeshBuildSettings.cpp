#include "engine/navigation/NavMeshBuildSettings.h"

#include "engine/content/Fields.h"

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
    // Written as !(x > 0) so NaN fails too: these come from content or from code.
    if (!(cellSize >= 0.01f && cellSize <= 10.f)) return "cellSize must be between 0.01 and 10 metres";
    if (!(cellHeight >= 0.01f && cellHeight <= 10.f)) return "cellHeight must be between 0.01 and 10 metres";
    if (!(agentRadius >= 0.f && agentRadius <= 100.f)) return "agentRadius must be between 0 and 100 metres";
    if (!(agentHeight >= cellHeight && agentHeight <= 100.f)) return "agentHeight must be between cellHeight and 100 metres";
    if (!(agentMaxSlope >= 0.f && agentMaxSlope < 90.f)) return "agentMaxSlope must be at least 0 and below 90 degrees";
    if (!(agentStepHeight >= 0.f && agentStepHeight <= agentHeight)) return "agentStepHeight must be between 0 and agentHeight";
    if (!(minRegionSize >= 0.f && minRegionSize <= 1000.f)) return "minRegionSize must be between 0 and 1000 cells";
    if (!(mergeRegionSize >= 0.f && mergeRegionSize <= 1000.f)) return "mergeRegionSize must be between 0 and 1000 cells";
    if (!(maxEdgeLength >= 0.f && maxEdgeLength <= 1000.f)) return "maxEdgeLength must be between 0 and 1000 metres";
    if (!(maxEdgeError >= 0.f && maxEdgeError <= 100.f)) return "maxEdgeError must be between 0 and 100 cells";
    if (!(detailSampleDistance >= 0.f && detailSampleDistance <= 1000.f)) return "detailSampleDistance must be between 0 and 1000 cells";
    if (!(detailMaxError >= 0.f && detailMaxError <= 100.f)) return "detailMaxError must be between 0 and 100 cells";
    return "";
}

}  // namespace engine
