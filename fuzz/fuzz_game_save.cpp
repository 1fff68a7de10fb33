// Records the save reader accepts, played: each one is written as the save of a data folder, the game boots on it
// headless with the unattended player, plays a few hundred frames and quits, which saves. Values that decode but
// break a system that uses them (an overflow, an index past a table, a NaN) are found here by the sanitizers.

#include "app/tallowmere/CommandLine.h"
#include "app/tallowmere/GameSession.h"
#include "engine/log/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/scene/Tags.h"
#include "engine/scene/ProcessState.h"
#include "save/SaveDataCodec.h"
#include "save/SaveDataFunctions.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace {

constexpr int kFrames = 300;

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowmere-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

// Undefined behaviour stops the run, as in the test build, instead of scrolling past.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    if (!DecodeSaveData(std::span(data, size))) return 0;
    const std::filesystem::path file = SaveDataFunctions::MakePaths(DataFolder(), "Tallowmere").filePath;
    std::filesystem::remove_all(file);
    if (engine::WriteFileAtomically(file, {reinterpret_cast<const char*>(data), size})) std::abort();

    CommandLine options;
    options.headless = true;
    options.fastBoot = true;
    options.autoplay = true;
    options.consent = "accept";
    options.adsInitDelay = 0;
    options.frames = kFrames;
    options.dataDir = DataFolder().string();
    engine::Layers::ResetToDefaults();
    engine::ProcessState::ResetAll();
    {
        GameSession session(options);
        if (!session.Start()) std::abort();   // the shipped content must load whatever the save holds
        session.GetEngine().RunFrames(kFrames);
        session.Quit();
    }
    // What the game saved must read again: a loaded record never writes one the reader refuses.
    if (std::filesystem::exists(file) && !SaveDataFunctions::Load(file)) std::abort();
    return 0;
}
