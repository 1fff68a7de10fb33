/*
 * Maps the five shake settings to their content names, so that content data can give its own
 * values in place of the header's defaults.
 */
#include "game/shared/CameraScreenShakeParams.h"

#include "engine/content/Fields.h"

namespace game {

void CameraScreenShakeParams::Describe(engine::Fields<CameraScreenShakeParams>& f) {
    f("duration", &CameraScreenShakeParams::duration)("amount", &CameraScreenShakeParams::amount)
     ("shakeDeltaTime", &CameraScreenShakeParams::shakeDeltaTime)
     ("lerpSpeedDuringShake", &CameraScreenShakeParams::lerpSpeedDuringShake)
     ("lerpSpeedBack", &CameraScreenShakeParams::lerpSpeedBack);
}

}  // namespace game
