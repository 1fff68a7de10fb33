#pragma once
// The platform services of one run: the data folder, stored preferences, internet reachability, URL opening and
// haptics. Added to the engine as a system; components reach it with Platform::Find().
//
//   engine.AddSystem(std::make_unique<Platform>(PlatformOptions {.dataDir = args.dataDir}));
//   if (Platform* p = Platform::Find()) p->Prefs().SetInt("musicOn", 1);
//
// Unsaved preferences are saved when the application is paused or asked to quit, and when the system dies.

#include "engine/app/EngineSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/time/Event.h"

#include <filesystem>
#include <optional>

namespace engine {

struct PlatformOptions {
    std::optional<std::filesystem::path> dataDir;   // --data-dir; else the XDG data folder
    std::optional<bool> internetReachable;          // forces the reachability answer
    bool openUrls = true;                           // false: URLs are checked and logged, no browser starts
};

class Platform final : public EngineSystem {
public:
    explicit Platform(PlatformOptions options = {});
    ~Platform() override;

    static Platform* Find();

    const DataFolder& Data() const { return m_data; }
    Preferences& Prefs() { return m_preferences; }
    Reachability& Network() { return m_reachability; }
    Haptics& GetHaptics() { return m_haptics; }
    bool OpenUrl(std::string_view url) { return m_urls.Open(url); }

private:
    void SaveIfChanged();

    DataFolder m_data;
    Preferences m_preferences;
    Reachability m_reachability;
    UrlOpener m_urls;
    Haptics m_haptics;
    Subscription m_onPause;
    Subscription m_onQuit;
};

}  // namespace engine
