/*
 * Turns the trigger events of a child volume into a buff offer and removes the pick-up when the
 * offer is granted or its lifetime ends. Start arms two timers and subscribes to the forwarder;
 * Update advances the timers, while OnEnter and OnExit open and hide the window. The window
 * reference ties these together: an open window both blocks a second offer and stops the lifetime.
 */
#include "game/characters/BuffTrigger.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/characters/IBuffOfferWindow.h"
#include "game/characters/ICharacterHud.h"
#include "game/characters/TriggerEventForwarder.h"
#include "game/shared/BuffDataCodec.h"

#include <cctype>

namespace game {

void BuffTrigger::Describe(engine::Fields<BuffTrigger>& f) {
    f("m_buffType", &BuffTrigger::m_buffType)("m_buffData", &BuffTrigger::m_buffData)
     ("m_pickupDelay", &BuffTrigger::m_pickupDelay)("m_lifetime", &BuffTrigger::m_lifetime)
     ("m_triggerEventForwarder", &BuffTrigger::m_triggerEventForwarder);
}

std::string BuffTrigger::PlacementOf(BuffType type) {
    std::string name(engine::EnumToName(type));
    // The cast matters because std::tolower is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "rv_buff_" + name;
}

IBuffOfferWindow* BuffTrigger::Window() const { return m_window.Get(); }

void BuffTrigger::Awake() {
    if (!m_triggerEventForwarder) m_triggerEventForwarder = GetGameObject().GetComponentInChildren<TriggerEventForwarder>(true);
}

void BuffTrigger::Start() {
    engine::Log::Info("Buff pick-up {} dropped", engine::EnumToName(m_buffType));
    m_timerNoPickup.Start(m_pickupDelay);
    m_lifeTimer.Start(m_lifetime);
    if (TriggerEventForwarder* forwarder = m_triggerEventForwarder.Get()) {
        m_enter = forwarder->OnTriggerEnterEvent.Subscribe([this](engine::Collider& other) { OnEnter(other); });
        m_exit = forwarder->OnTriggerExitEvent.Subscribe([this](engine::Collider& other) { OnExit(other); });
    }
}

// False before the first offer, after the window object is gone, and while the window is hidden,
// so hiding it lets the lifetime run on.
bool BuffTrigger::IsWindowOpen() const {
    const IBuffOfferWindow* window = m_window.Get();
    return window && window->IsOpenAndEnabled();
}

void BuffTrigger::Update() {
    m_timerNoPickup.Update();
    // The pick-up cannot run out while its offer is on screen.
    if (!IsWindowOpen()) m_lifeTimer.UpdateUnscaled();
    if (m_lifeTimer.Elapsed()) {
        m_lifeTimer.Stop();
        GetWorld().Destroy(GetGameObject());
    }
}

void BuffTrigger::OnEnter(engine::Collider& other) {
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    if (!other.GetGameObject().CompareTag(playerTag)) return;
    // An entry refused here is not retried when the delay ends: the player has to leave the volume
    // and enter again.
    if (m_timerNoPickup.State() == TimerState::Running || IsWindowOpen()) return;
    ICharacterHud* hud = ICharacterHud::Instance();
    if (!hud) return;
    // The window may call back after the pick-up has gone, so the callback holds a reference it
    // can test rather than a bare this.
    engine::Ref<BuffTrigger> self(this);
    m_window = hud->OpenGetBuffWindow(m_buffType, m_buffData, PlacementOf(m_buffType), [self] {
        if (BuffTrigger* pickup = self.Get()) pickup->GetWorld().Destroy(pickup->GetGameObject());
    });
}

void BuffTrigger::OnExit(engine::Collider& other) {
    static const engine::Tag playerTag = engine::Tag::Of("Player");
    if (!other.GetGameObject().CompareTag(playerTag)) return;
    if (IBuffOfferWindow* window = m_window.Get()) window->Hide();
}

}  // namespace game
