/*
 * Registers the label's positions and durations as content fields and rejects values that cannot
 * be used as times.
 */
#include "ui/game/NoInternetLabelConfig.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

namespace game {

void NoInternetLabelConfig::Describe(engine::Fields<NoInternetLabelConfig>& f) {
    f("SpawnPositionInY", &NoInternetLabelConfig::SpawnPositionInY)("MaxPositionInY", &NoInternetLabelConfig::MaxPositionInY)(
        "MinPositionInY", &NoInternetLabelConfig::MinPositionInY)(
        "DurationFromSpawnToMaxYPosition", &NoInternetLabelConfig::DurationFromSpawnToMaxYPosition)(
        "DurationFromMaxToMinYPosition", &NoInternetLabelConfig::DurationFromMaxToMinYPosition);
}

void NoInternetLabelConfig::Link(engine::DecodeContext& context) {
    // Written as a negated comparison so that NaN fails too: NaN >= 0 is false, just as for -1. A
    // duration of exactly 0 passes.
    if (!(DurationFromSpawnToMaxYPosition >= 0) || !(DurationFromMaxToMinYPosition >= 0)) {
        context.Fail("expected durations of 0 seconds or more");
    }
}

}  // namespace game
