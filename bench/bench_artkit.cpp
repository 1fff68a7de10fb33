// Building the whole shipped art kit as content loading does: every recipe under content/meshes parsed, checked
// and built (with its low-detail version) into a fresh library. The target is under 100 ms for the lot.
#include "engine/artkit/ArtKitContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<std::string, std::string>> ShippedRecipes() {
    std::vector<std::pair<std::string, std::string>> recipes;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TALLOWMERE_CONTENT_DIR) / "meshes")) {
        std::ifstream in(entry.path());
        recipes.emplace_back("meshes/" + entry.path().stem().string(),
                             std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return recipes;
}

void BM_BuildShippedArtKit(benchmark::State& state) {
    const auto recipes = ShippedRecipes();
    if (recipes.empty()) return state.SkipWithError("no recipes under content/meshes");
    size_t triangles = 0;
    for (auto _ : state) {
        ContentLibrary library;
        RegisterRenderContent(library);
        RegisterArtKitContent(library);
        for (const auto& [name, text] : recipes) {
            if (library.AddSource(name, name + ".json", text)) return state.SkipWithError("a recipe does not parse");
        }
        if (auto error = library.CompileAll()) return state.SkipWithError(error->what());
        triangles = 0;
        for (const auto& [name, text] : recipes) triangles += library.Find<Mesh>(name)->TriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["recipes"] = static_cast<double>(recipes.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BuildShippedArtKit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
