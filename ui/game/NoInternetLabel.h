#pragma once
// The floating "no connection" line of the settings window: shown when a consent page could not be reached, it
// rises from its spawn height while fading in, sinks a little while fading out, and is hidden at the end. The
// window hides it when it is created. It runs on unscaled time, since the settings pause the game.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/game/NoInternetLabelConfig.h"

namespace engine {
class Text;
}

namespace game {

class NoInternetLabel final : public engine::Component {
public:
    static void Describe(engine::Fields<NoInternetLabel>& f);
    engine::Ref<engine::Text> Label;
    engine::AssetRef<NoInternetLabelConfig> Config;

    // Nothing while it is shown; else the rise and fade start again from the spawn height.
    void Show();
    // Fully transparent at once.
    void Hide();
    bool IsVisible() const { return isVisible; }

    void OnDestroy() override;

private:
    void SetAlpha(float alpha);

    bool isVisible = false;
    engine::Sequence m_tween;
};

}  // namespace game
