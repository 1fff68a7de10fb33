#pragma once
// Returns its pooled object to the pool a fixed time after it was started, counted in unscaled time (so a
// floating text leaves on time while the game is paused). An object started without a valid pool handle is
// destroyed instead.

#include "core/ObjectHandle.h"
#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

namespace game {

class DestroyTimer final : public engine::Component {
public:
    static void Describe(engine::Fields<DestroyTimer>& f);
    float m_duration = 1;   // seconds of unscaled time, >= 0

    void StartTimer(ObjectHandle handle);
    bool IsRunning() const { return m_timer.State() == TimerState::Running; }

    void Update() override;

private:
    Timer m_timer;
    ObjectHandle m_handle;
};

}  // namespace game
