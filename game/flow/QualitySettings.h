#pragma once
// The graphics quality level and target frame rate the game asks for. A new level goes to the renderer (its levels
// are content/settings/quality.json) and is reported on change.

#include "engine/time/Event.h"

namespace game {

class QualitySettings {
public:
    QualitySettings() = delete;

    static int GetQualityLevel();
    // applyExpensiveChanges: changes that need a reload (anti-aliasing, texture size) are applied too.
    static void SetQualityLevel(int level, bool applyExpensiveChanges);
    static int TargetFrameRate();   // -1: as fast as the display allows
    static void SetTargetFrameRate(int framesPerSecond);
    static engine::Event<int>& OnQualityLevelChanged();
};

}  // namespace game
