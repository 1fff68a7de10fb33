#pragma once
// The consent manager of local runs. The answer is kept in the stored preferences ("consent_flow_done",
// "consent_gdpr", each 0 or 1; anything else reads as not answered), so the dialog is shown once per install.

#include "sdk/IConsentManager.h"

#include <functional>

namespace engine {
class Preferences;
}

namespace sdk {

class LocalConsentManager final : public IConsentManager {
public:
    static constexpr const char* kFlowDoneKey = "consent_flow_done";
    static constexpr const char* kGdprKey = "consent_gdpr";

    explicit LocalConsentManager(engine::Preferences& preferences) : m_preferences(preferences) {}

    void StartFlow(std::function<void()> onComplete) override;
    bool IsFlowDone() const override;
    bool HasGdprConsent() const override;
    bool IsDialogShowing() const override { return m_showing; }
    void SetDialog(IConsentDialog* dialog) override { m_dialog = dialog; }

    // Shows the dialog once one is set, and reports the completion. Called once per frame.
    void Tick();

private:
    bool ReadFlag(const char* key) const;
    void OnAnswer(bool accepted);

    engine::Preferences& m_preferences;
    IConsentDialog* m_dialog = nullptr;
    std::function<void()> m_onComplete;
    bool m_running = false;
    bool m_showing = false;
    bool m_completionDue = false;
};

}  // namespace sdk
