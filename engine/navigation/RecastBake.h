#pragma once
// One Recast bake of a navmesh source, phase by phase (NavMeshBuilder::Build runs them in order). Private to the
// navigation module: only the builder includes it.

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"

#include <Recast.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// One bake's working state. Each phase turns the previous phase's product into the next and returns why it
// failed, or "" to go on; the voxel data of a phase is freed as soon as the next one has what it needs.
class RecastBake {
public:
    RecastBake(const NavMeshBuildSettings& settings, const NavMeshSource& source)
        : m_settings(settings), m_source(source) {}

    std::string SizeGrid();
    std::string Rasterise();
    std::string Compact();
    std::string CarveAndErode();
    std::string Partition();
    std::string Polygonise();
    std::string AddDetail();
    std::string CreateDetourMesh();

    NavBakeResult TakeResult(uint64_t inputHash);
    NavBakeResult Fail(const std::string& why) const;

private:
    // Recast reports its failures through the context's log; the first error becomes part of our one error line.
    class BakeContext final : public rcContext {
    public:
        BakeContext() : rcContext(true) { enableTimer(false); }
        std::string firstError;

    protected:
        void doLog(const rcLogCategory category, const char* message, const int length) override {
            if (category == RC_LOG_ERROR && firstError.empty()) {
                firstError.assign(message, static_cast<size_t>(length));
            }
        }
    };

    template <class T, void (*Free)(T*)> struct Freer {
        void operator()(T* p) const { Free(p); }
    };
    using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
    using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
    using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
    using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
    using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

    static rcConfig ConfigFor(const NavMeshBuildSettings& s);

    const NavMeshBuildSettings& m_settings;
    const NavMeshSource& m_source;
    BakeContext m_context;
    rcConfig m_config{};
    HeightfieldPtr m_solid;
    CompactPtr m_compact;
    PolyMeshPtr m_poly;
    DetailPtr m_detail;
    DetourNavMeshPtr m_mesh;
};

}  // namespace engine
