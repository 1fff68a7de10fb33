/*
 * Keeps the quality level, target frame rate and change event in one process-wide state shared by
 * the static methods. A new level is stored, passed to the renderer if there is one, logged and
 * then announced; the frame rate is only stored.
 */
#include "game/flow/QualitySettings.h"

#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ProcessState.h"

namespace game {
namespace {

struct QualityState {
    int quality = 0;
    int targetFrameRate = -1;
    engine::Event<int> changed;
};

// Built on first use, which also registers the reset exactly once. The reset calls Quality()
// itself, so it must not run until this initialiser has returned.
QualityState& Quality() {
    static QualityState state = [] {
        engine::ProcessState::AddReset([] {
            Quality().quality = 0;
            Quality().targetFrameRate = -1;
            Quality().changed.Clear();
        });
        return QualityState();
    }();
    return state;
}

}  // namespace

int QualitySettings::GetQualityLevel() { return Quality().quality; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    if (Quality().quality == level) return;
    // Stored before the event fires, so a subscriber calling GetQualityLevel already reads the new
    // level.
    Quality().quality = level;
    if (engine::RenderSystem* render = engine::RenderSystem::Find()) render->SetQualityLevel(level);
    engine::Log::Info("Graphics quality level {}{}", level, applyExpensiveChanges ? " (expensive changes applied)" : "");
    Quality().changed(level);
}

int QualitySettings::TargetFrameRate() { return Quality().targetFrameRate; }

void QualitySettings::SetTargetFrameRate(int framesPerSecond) { Quality().targetFrameRate = framesPerSecond; }

engine::Event<int>& QualitySettings::OnQualityLevelChanged() { return Quality().changed; }

}  // namespace game
