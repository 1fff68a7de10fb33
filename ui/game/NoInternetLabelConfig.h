#pragma once
// Where and how fast the no-connection label rises and sinks, a data asset:
//
//   {"data": "NoInternetLabelConfig", "values": {"SpawnPositionInY": -40, "MaxPositionInY": 60,
//    "MinPositionInY": 40, "DurationFromSpawnToMaxYPosition": 0.4, "DurationFromMaxToMinYPosition": 2}}

#include "engine/content/FieldsFwd.h"

namespace engine {
struct DecodeContext;
}

namespace game {

struct NoInternetLabelConfig {
    static void Describe(engine::Fields<NoInternetLabelConfig>& f);
    float SpawnPositionInY = 0;                   // anchored y, canvas units, where the label appears
    float MaxPositionInY = 80;                    // the top of its rise, reached fully shown
    float MinPositionInY = 60;                    // where it has faded out
    float DurationFromSpawnToMaxYPosition = 0.4f;   // s of unscaled time
    float DurationFromMaxToMinYPosition = 2;        // s of unscaled time

    void Link(engine::DecodeContext& context);
};

}  // namespace game
