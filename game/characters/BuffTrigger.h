#pragma once
// A buff pick-up lying in the level. Once its pick-up delay has passed, the player walking into its volume (a
// child with a TriggerEventForwarder) opens the offer window for its buff; the window grants the buff when its
// rewarded ad has been watched and then removes the pick-up. Walking out hides the window. The pick-up leaves
// by itself after its lifetime of unscaled time, which stands still while its offer is on screen.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/BuffType.h"
#include "save/SaveData.h"

#include <string>

namespace game {

class IBuffOfferWindow;
class TriggerEventForwarder;

class BuffTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<BuffTrigger>& f);
    BuffType m_buffType = BuffType::MovementSpeed;
    BuffData m_buffData {0.5f, 30.f};                            // the grant: value, duration in seconds
    float m_pickupDelay = 1;                                     // seconds of game time before it can be taken
    float m_lifetime = 20;                                       // seconds of unscaled time it lies there
    engine::Ref<TriggerEventForwarder> m_triggerEventForwarder;  // found among the children when not set

    // The rewarded-ad placement of the offer: "rv_buff_" and the buff's name in lower case.
    static std::string PlacementOf(BuffType type);
    IBuffOfferWindow* Window() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnEnter(engine::Collider& other);
    void OnExit(engine::Collider& other);
    bool IsWindowOpen() const;

    Timer m_timerNoPickup;
    Timer m_lifeTimer;
    engine::Ref<IBuffOfferWindow> m_window;
    engine::Subscription m_enter;
    engine::Subscription m_exit;
};

}  // namespace game
