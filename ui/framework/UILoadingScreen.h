#pragma once

#include "ui/framework/UIWindow.h"

namespace game {

// The full-screen element that fades in over the world while a level switch runs and fades out after it (a
// window without behaviour of its own: its opening animation is the fade the level switch waits for).
class UILoadingScreen final : public UIWindow {};

}  // namespace game
