/*
 * Runs two real-time timers one after the other: the first holds back the load of the game scene,
 * the second sets the least time the smoothed bar takes. Start() arms the first, and Update()
 * begins the load when it elapses, then moves the bar each frame until the scene may take over.
 */
#include "game/flow/BootUp.h"

#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {
namespace {
constexpr float kFastBootDelay = 0.1f;
bool s_fastBoot = false;
}  // namespace

void BootUp::Describe(engine::Fields<BootUp>& f) {
    f("m_delayLoadScene", &BootUp::m_delayLoadScene)("m_loadAsync", &BootUp::m_loadAsync)("m_smooth", &BootUp::m_smooth)
     ("m_maxSmoothLoadingTime", &BootUp::m_maxSmoothLoadingTime)("m_loadingBar", &BootUp::m_loadingBar);
}

void BootUp::SetFastBoot(bool enabled) { s_fastBoot = enabled; }

void BootUp::Start() {
    // The smaller value wins, so fast boot never lengthens a delay: 5 s becomes 0.1 s, while 0.05
    // s stays as it is.
    m_delayTimer.Start(s_fastBoot ? std::min(m_delayLoadScene, kFastBootDelay) : m_delayLoadScene, true);
    SetBar(0);
}

void BootUp::Update() {
    m_delayTimer.UpdateRealTime();
    m_loadingTimer.UpdateRealTime();
    engine::SceneLoader& scenes = engine::Engine::Current().Scenes();

    if (m_delayTimer.Elapsed()) {
        m_delayTimer.Stop();
        m_loadingTimer.Start(m_maxSmoothLoadingTime, true);
        if (m_loadAsync) {
            m_asyncOperation = scenes.LoadSceneAsync(kGameSceneIndex);
            // Holds the loaded scene back until the bar has had its time; Update() lifts this once
            // `loaded` is true.
            if (m_asyncOperation) m_asyncOperation->allowSceneActivation = false;
        } else {
            SetBar(1);
            scenes.LoadScene(kGameSceneIndex);   // replaces this scene, and this component with it
            return;
        }
    }
    if (!m_asyncOperation || m_asyncOperation->isDone) return;

    float bar = std::max(m_barValue, m_asyncOperation->progress);
    // With a load at 0.9 and half of the smoothing time gone, the bar stands at 0.9 * 0.5 = 0.45.
    if (m_smooth) bar *= m_loadingTimer.Progress();
    SetBar(engine::Clamp01(bar));
    // The background part of the load ends at 90 %; with smoothing the bar also gets its minimum time.
    const bool loaded = m_asyncOperation->progress >= 0.9f && (!m_smooth || m_loadingTimer.Elapsed());
    if (loaded) {
        m_asyncOperation->allowSceneActivation = true;
        SetBar(1);
    }
}

void BootUp::SetBar(float value) {
    m_barValue = value;
    if (engine::Image* bar = m_loadingBar.Get()) bar->SetFillAmount(value);
}

}  // namespace game
