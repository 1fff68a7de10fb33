#pragma once
// The consent manager of local runs. The answer is kept in the stored preferences ("consent_flow_done",
// "consent_gdpr", each 0 or 1; anything else reads as not answered), so the dialog is shown once per install.
//
// The settings may ask the question again: the GDPR dialog always opens; the consent-management dialog is the
// provider's page and needs the internet, so without it nothing opens and the answer stays as it was. Both are
// offered once the player has answered the first time.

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

    // `internetReachable` tells whether the consent-management page can be loaded; unset, it always can.
    explicit LocalConsentManager(engine::Preferences& preferences, std::function<bool()> internetReachable = {})
        : m_preferences(preferences), m_internetReachable(std::move(internetReachable)) {}

    void StartFlow(std::function<void()> onComplete) override;
    bool IsFlowDone() const override;
    bool HasGdprConsent() const override;
    bool IsDialogShowing() const override { return m_showing; }
    bool IsConsentManagementButtonNeeded() const override { return IsFlowDone(); }
    void ShowGdprDialog(std::function<void()> onDone) override;
    void ShowConsentManagementDialog(std::function<void()> onDone) override;
    void SetDialog(IConsentDialog* dialog) override { m_dialog = dialog; }

    // Shows the dialog once one is set, and reports the completion. Called once per frame.
    void Tick();

private:
    bool ReadFlag(const char* key) const;
    void OnAnswer(bool accepted);
    bool IsAsking() const { return m_running || m_onReopenDone; }

    engine::Preferences& m_preferences;
    std::function<bool()> m_internetReachable;
    IConsentDialog* m_dialog = nullptr;
    std::function<void()> m_onComplete;
    std::function<void()> m_onReopenDone;   // set while the settings wait for a reopened dialog
    bool m_running = false;
    bool m_showing = false;
    bool m_completionDue = false;
    bool m_reopenDue = false;
    bool m_reopenShows = false;   // the reopened dialog is shown, not skipped
};

}  // namespace sdk
