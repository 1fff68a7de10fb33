/*
 * Loads the stored preferences from the chosen data folder, then hooks the engine's pause and quit
 * events so that changed values reach the disk, with the destructor as the last save.
 */
#include "engine/platform/Platform.h"

#include "engine/app/Engine.h"

namespace engine {

// m_preferences takes its path from m_data, so m_data must stay declared before it.
Platform::Platform(PlatformOptions options)
    : m_data(DataFolder::FromEnvironment(options.dataDir)),
      m_preferences(m_data.File(Preferences::kFileName)),
      m_urls(options.openUrls ? "xdg-open" : "") {
    m_reachability.SetOverride(options.internetReachable);
    // Without a current engine nothing is subscribed, and only the destructor saves.
    if (Engine* engine = Engine::CurrentOrNull()) {
        Time& time = engine->GetTime();
        m_onPause = time.OnApplicationPause.Subscribe([this](bool paused) {
            if (paused) SaveIfChanged();
        });
        m_onQuit = time.OnApplicationQuit.Subscribe([this] { SaveIfChanged(); });
    }
}

Platform::~Platform() { SaveIfChanged(); }

Platform* Platform::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<Platform>() : nullptr;
}

void Platform::SaveIfChanged() {
    if (m_preferences.HasUnsavedChanges()) m_preferences.Save();
}

}  // namespace engine
