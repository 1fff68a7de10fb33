#pragma once
// Remote test variables for this user, read from the ad SDK's configuration once it has initialised: a derived
// component maps the variables it knows onto its targets in ApplyValues. A variable that is missing or does not
// read as the target's type leaves the target as it was. What was applied is kept in DebugLogString (and shown in
// the optional debug label), and Event_ABTestVariablesApplied is queued.

#include "core/IEventListener.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Text;
}
namespace sdk {
class AdMediationConfig;
}

namespace game {

class AdMediationABTestBase : public engine::Component, public IEventListener {
public:
    template <class T> static void DescribeBase(engine::Fields<T>& f);
    engine::Ref<engine::Text> m_debugText;   // optional

    const std::string& DebugLogString() const { return m_debugLogString; }

    void Awake() override;
    void OnDestroy() override;
    void OnEvent(const BaseEvent& event) override;

protected:
    virtual void ApplyValues(const sdk::AdMediationConfig& config) = 0;
    // True when the variable was there and read; the target is changed only then.
    bool MapValue(const sdk::AdMediationConfig& config, const std::string& name, float& target);
    bool MapValue(const sdk::AdMediationConfig& config, const std::string& name, int& target);
    bool MapValue(const sdk::AdMediationConfig& config, const std::string& name, bool& target);
    bool MapStringValue(const sdk::AdMediationConfig& config, const std::string& name, std::string& target);

private:
    void Note(const std::string& name, const std::string& value);

    bool m_listening = false;
    std::string m_debugLogString;
};

template <class T> void AdMediationABTestBase::DescribeBase(engine::Fields<T>& f) {
    f("m_debugText", &T::m_debugText);
}

}  // namespace game
