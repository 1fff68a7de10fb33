/*
 * Waits on the event bus for the ad SDK's init event, then lets the derived class pull typed
 * values out of its configuration through the MapValue overloads. Each value that is applied goes
 * through Note, which builds one line of name=value pairs. OnEvent clears that line first, so it
 * describes the latest init event alone, then logs it, shows it and queues the event that tells
 * others.
 */
#include "ads/AdMediationABTestBase.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/app/FromChars.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "sdk/AdMediationConfig.h"

#include <charconv>
#include <cmath>

namespace game {
namespace {

// The whole text must be a number: for "12px" the parse stops at "p", short of the end, and the
// read fails. The output is written last, so a failure leaves it untouched.
template <class N> bool ReadNumber(const std::string& text, N& out) {
    N value {};
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<N>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace

void AdMediationABTestBase::Awake() {
    if (m_listening) return;
    EventManager::AddListener(this, AdMediationInitEvent::ID);
    m_listening = true;
}

void AdMediationABTestBase::OnDestroy() {
    if (m_listening) EventManager::RemoveListener(this, AdMediationInitEvent::ID);
    m_listening = false;
}

void AdMediationABTestBase::OnEvent(const BaseEvent& event) {
    const auto* init = event.As<AdMediationInitEvent>();
    // Without a configuration nothing changes: the earlier debug line stays and no event is
    // queued.
    if (!init || !init->config) return;
    m_debugLogString.clear();
    ApplyValues(*init->config);
    if (!m_debugLogString.empty()) engine::Log::Info("AB test variables applied: {}", m_debugLogString);
    if (engine::Text* label = m_debugText.Get()) label->SetText(m_debugLogString);
    // Queued even when no variable was applied.
    EventManager::QueueEvent(std::make_shared<Event_ABTestVariablesApplied>());
}

void AdMediationABTestBase::Note(const std::string& name, const std::string& value) {
    if (!m_debugLogString.empty()) m_debugLogString += ", ";
    m_debugLogString += name + "=" + value;
}

bool AdMediationABTestBase::MapValue(const sdk::AdMediationConfig& config, const std::string& name, float& target) {
    const std::string* value = config.TestVariable(name);
    if (!value || !ReadNumber(*value, target)) return false;
    Note(name, *value);
    return true;
}

bool AdMediationABTestBase::MapValue(const sdk::AdMediationConfig& config, const std::string& name, int& target) {
    const std::string* value = config.TestVariable(name);
    if (!value || !ReadNumber(*value, target)) return false;
    Note(name, *value);
    return true;
}

// Accepts exactly "true", "1", "false" and "0"; "True" is refused and the target stays as it was.
bool AdMediationABTestBase::MapValue(const sdk::AdMediationConfig& config, const std::string& name, bool& target) {
    const std::string* value = config.TestVariable(name);
    if (!value) return false;
    if (*value == "true" || *value == "1") {
        target = true;
    } else if (*value == "false" || *value == "0") {
        target = false;
    } else {
        return false;
    }
    Note(name, *value);
    return true;
}

// Any value that is present is accepted, an empty one included.
bool AdMediationABTestBase::MapStringValue(const sdk::AdMediationConfig& config, const std::string& name,
                                           std::string& target) {
    const std::string* value = config.TestVariable(name);
    if (!value) return false;
    target = *value;
    Note(name, *value);
    return true;
}

}  // namespace game
