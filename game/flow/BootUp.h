#pragma once
// The boot scene's loader: shows the loading bar, waits a designer delay in real time, then loads the game
// scene (scene 1 of the build) and fills the bar while it loads.

#include "core/Timer.h"
#include "engine/app/SceneLoader.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Image;
}

namespace game {

class BootUp final : public engine::Component {
public:
    static void Describe(engine::Fields<BootUp>& f);
    float m_delayLoadScene = 5;          // seconds of real time before the game scene loads
    bool m_loadAsync = true;             // load in the background (else at once)
    bool m_smooth = true;                // the bar also follows m_loadingTimer
    float m_maxSmoothLoadingTime = 2;    // seconds the bar takes at least while smoothing
    engine::Ref<engine::Image> m_loadingBar;   // a filled image, optional

    static constexpr int kGameSceneIndex = 1;
    // Tools and tests shorten the designer delay (the --fast-boot switch).
    static void SetFastBoot(bool enabled);

    float LoadingBarValue() const { return m_barValue; }

    void Start() override;
    void Update() override;

private:
    void SetBar(float value);

    Timer m_delayTimer;
    Timer m_loadingTimer;
    std::shared_ptr<engine::SceneLoadOperation> m_asyncOperation;
    float m_barValue = 0;
};

}  // namespace game
