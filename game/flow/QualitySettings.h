#pragma once
// The graphics quality level and target frame rate the game asks for. The renderer has a single quality today,
// so the level is only kept (and reported on change) for the renderer to follow once it has levels.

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
