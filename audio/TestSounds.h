#pragma once
// Tests only: a sound table whose every id is a sine of its own pitch, so a test can tell from the mixed output
// which sound it hears, and the manager object the game places.

#include "audio/AudioManager.h"
#include "audio/GameAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/TestWorld.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <span>
#include <string>
#include <vector>

namespace game::testing {

struct TestSound {
    std::string id;
    float hz;
    float seconds = 0.3f;         // sustain of the sine
    float pitchVariation = 0.f;
    float attack = 0.f;
    float volumeVariation = 0.f;
};

// The ids the manager plays by itself, each at its own pitch (300 Hz apart, told apart within one frame).
inline std::vector<TestSound> ManagerSounds() {
    return {
        {"open_messagebox_info", 400},  {"open_messagebox_error", 700},   {"skin_unlock", 1000},
        {"skin_equip", 1300},           {"open_window", 1600},            {"close_window_or_messagebox", 1900},
        {"construction_finished", 2200}, {"building_upgrade", 2500},      {"loot_miner_upgrade", 2800},
        {"player_upgrade", 3100},       {"level_start", 3400},            {"button_click", 3700},
        {"button_click_release", 4000}, {"tick", 4300, 0.05f},            {"loop_hum", 4600, 0.2f},
        {"music_a", 250, 5.f, 0.f, 2.f}, {"music_b", 550, 5.f},
    };
}

// Adds a clip per sound ("clips/<id>") and the table "sounds/table" holding them all.
// `add` is the fixture's AddContent.
inline void AddSoundTable(const std::vector<TestSound>& sounds,
                          const std::function<void(const std::string&, const std::string&)>& add) {
    std::string entries;
    for (const TestSound& s : sounds) {
        add("clips/" + s.id,
                     fmt::format(R"({{"data": "AudioClip", "values": {{"synth": {{"wave": "Sine", "frequency": {},
                                 "attack": {}, "sustain": {}, "decay": 0.001, "volume": 0.25}}}}}})",
                                 s.hz, s.attack, s.seconds));
        if (!entries.empty()) entries += ", ";
        entries += fmt::format(R"({{"m_ID": "{}", "m_clip": "clips/{}", "m_pitchVariation": {}, "m_volumeVariation": {}}})",
                               s.id, s.id, s.pitchVariation, s.volumeVariation);
    }
    add("sounds/table", R"({"data": "SoundTable", "values": {"m_dataArray": [)" + entries + "]}}");
}

inline float Peak(std::span<const float> samples) {
    float peak = 0.f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Upward zero crossings per second: the pitch of one sine.
inline float Pitch(std::span<const float> samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += samples[i - 1] < 0.f && samples[i] >= 0.f;
    return samples.empty() ? 0.f : static_cast<float>(crossings) * 48000.f / static_cast<float>(samples.size());
}

// The id whose pitch the samples have, "" for silence, "?" for anything else.
inline std::string Named(std::span<const float> samples, const std::vector<TestSound>& sounds) {
    if (Peak(samples) < 1e-3f) return "";
    const float pitch = Pitch(samples);
    for (const TestSound& s : sounds) {
        if (std::fabs(pitch - s.hz) < 120.f) return s.id;
    }
    return "?";
}

// The shipped content folder (TALLOWMERE_SOURCE_DIR/content under ctest).
inline std::filesystem::path ContentFolder() {
    if (const char* source = std::getenv("TALLOWMERE_SOURCE_DIR")) return std::filesystem::path(source) / "content";
    return TALLOWMERE_CONTENT_DIR_DEFAULT;
}

// Adds the shipped audio content (content/audio/**) under its usual asset names ("audio/clips/cut_wood").
inline void AddShippedAudio(engine::ContentLibrary& content) {
    const std::filesystem::path root = ContentFolder();
    for (const auto& file : std::filesystem::recursive_directory_iterator(root / "audio")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = std::filesystem::relative(file.path(), root).replace_extension().generic_string();
        if (auto error = content.AddSource(name, file.path().string(), text.str())) FAIL() << error->what();
    }
}

}  // namespace game::testing
