#pragma once
// On the skin window: every time the window is deactivated (closed), the interstitial
// "inter_window_closed_skin_selection" is asked for; the pacing decides whether it shows.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

namespace game {

class SkinSelectionInterstitial final : public engine::Component {
public:
    static void Describe(engine::Fields<SkinSelectionInterstitial>&) {}
    void OnDisable() override;
};

}  // namespace game
