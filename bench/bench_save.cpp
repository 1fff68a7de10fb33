// The save file with a late-game record (200 constructions with 4 requirements each, 100 loot miners,
// 100 buildings, 50 pets, 100 skins): encoding, decoding, and the whole save with its flush and rename.
// Targets: encode and decode under 1 ms each, the save under 5 ms on a local disk, the file under 64 KiB.
#include "save/SaveDataCodec.h"
#include "save/SaveDataFunctions.h"
#include "save/SaveDataSamples.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

void BM_EncodeLargeRecord(benchmark::State& state) {
    const SaveData data = MakeLargeSaveData();
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = EncodeSaveData(data);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = double(size);
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}
BENCHMARK(BM_EncodeLargeRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodeLargeRecord(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = EncodeSaveData(MakeLargeSaveData());
    for (auto _ : state) {
        nrbf::Result<SaveData> decoded = DecodeSaveData(bytes);
        if (!decoded) {
            state.SkipWithError(decoded.GetError().ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(decoded.Value().m_constructions);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLargeRecord)->Unit(benchmark::kMicrosecond);

// The folder: TALLOWMERE_BENCH_DIR if set, else the system's temporary folder (it should be on a local disk,
// not in memory, for the flush to mean anything).
std::filesystem::path BenchFolder() {
    const char* dir = std::getenv("TALLOWMERE_BENCH_DIR");
    return (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / "tallowmere-bench-save";
}

void BM_SaveLargeRecordToDisk(benchmark::State& state) {
    const SaveData data = MakeLargeSaveData();
    const SavePaths paths = SaveDataFunctions::MakePaths(BenchFolder(), "Tallowmere");
    for (auto _ : state) {
        if (!SaveDataFunctions::Save(data, paths.folderPath, paths.filePath)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(paths.folderPath);
}
BENCHMARK(BM_SaveLargeRecordToDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeRecordFromDisk(benchmark::State& state) {
    const SavePaths paths = SaveDataFunctions::MakePaths(BenchFolder(), "Tallowmere");
    SaveDataFunctions::Save(MakeLargeSaveData(), paths.folderPath, paths.filePath);
    for (auto _ : state) {
        std::optional<SaveData> loaded = SaveDataFunctions::Load(paths.filePath);
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded->m_pets);
    }
    std::filesystem::remove_all(paths.folderPath);
}
BENCHMARK(BM_LoadLargeRecordFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
