#pragma once
// One camera shake: how long, how far and how the camera settles.

#include "engine/content/FieldsFwd.h"

namespace game {

struct CameraScreenShakeParams {
    static void Describe(engine::Fields<CameraScreenShakeParams>& f);
    float duration = 0.1f;              // seconds
    float amount = 0.25f;               // metres of random offset
    float shakeDeltaTime = 0.1f;        // seconds between two new offsets
    float lerpSpeedDuringShake = 30;    // per second
    float lerpSpeedBack = 30;           // per second
};

}  // namespace game
