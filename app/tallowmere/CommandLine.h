#pragma once
// The game's command line. Every switch is for unattended runs and tools; a player starts the game without any.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<int> frames;            // stop after this many frames
    uint32_t seed = 1;
    std::string dataDir;                  // "" = the platform's data folder
    std::string contentDir;               // "" = the shipped content folder
    std::string screenshot;               // PNG written after the last frame
    std::string audioCapture;             // WAV of the mixed output
    int windowWidth = 540, windowHeight = 960;
    bool fastBoot = false;
    std::string consent;                  // "", "accept" or "decline"
    bool autoplay = false;
    bool debug = false;                   // the developer tools (overlay, cheat menu)
    std::optional<int> arena;             // arena to go into once the game is ready
    bool uiGallery = false;
    bool adsNeverInit = false;
    float adsInitDelay = 1;               // seconds of real time until the ad SDK reports it is ready
    // The local ad network: how a full-screen ad is answered ("" a person clicks, "finish" or "close"), its
    // share of filled loads, load latency (s), shares of failed loads and displays, and ad length (s).
    std::string adWatch;
    float adFillRate = 1;
    float adLoadLatency = 0.5f;
    float adLoadFailureRate = 0;
    float adShowFailureRate = 0;
    float adLength = 15;
    // Remote test variables the local ad network hands out (--ad-test-variable NAME=VALUE, repeatable).
    std::vector<std::pair<std::string, std::string>> adTestVariables;
    int allocCauses = 0;                  // call stacks of steady-frame allocations to list at the end
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;   // set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineHelp();

}  // namespace game
