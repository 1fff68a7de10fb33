#pragma once

#include "ui/framework/UIElement.h"

namespace game {

// An element without behaviour of its own (the dimming background).
class UIEmptyElement final : public UIElement {};

}  // namespace game
