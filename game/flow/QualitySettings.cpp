#include "game/flow/QualitySettings.h"

#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"

namespace game {
namespace {

struct State {
    int quality = 0;
    int targetFrameRate = -1;
    engine::Event<int> changed;
};

State& S() {
    static State state = [] {
        engine::ProcessState::AddReset([] {
            S().quality = 0;
            S().targetFrameRate = -1;
            S().changed.Clear();
        });
        return State();
    }();
    return state;
}

}  // namespace

int QualitySettings::GetQualityLevel() { return S().quality; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    if (S().quality == level) return;
    S().quality = level;
    engine::Log::Info("Graphics quality level {}{}", level, applyExpensiveChanges ? " (expensive changes applied)" : "");
    S().changed(level);
}

int QualitySettings::TargetFrameRate() { return S().targetFrameRate; }

void QualitySettings::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = framesPerSecond; }

engine::Event<int>& QualitySettings::OnQualityLevelChanged() { return S().changed; }

}  // namespace game
