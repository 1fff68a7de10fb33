#pragma once
// The consent management SDK: a flow that shows the consent dialog once per install and reports its completion,
// the GDPR consent flag the player's answer set, and the two dialogs the settings reopen so the player can change
// that answer.

#include "sdk/IConsentDialog.h"

#include <functional>

namespace sdk {

class IConsentManager {
public:
    virtual ~IConsentManager() = default;

    // Starts the flow; onComplete is called once, later, on the main thread (at once on the next frame when the
    // dialog was answered in an earlier run). A second call while a flow runs is ignored.
    virtual void StartFlow(std::function<void()> onComplete) = 0;
    virtual bool IsFlowDone() const = 0;
    virtual bool HasGdprConsent() const = 0;
    virtual bool IsDialogShowing() const = 0;

    // Whether the settings offer the consent-management dialog at all.
    virtual bool IsConsentManagementButtonNeeded() const = 0;
    // The dialogs the settings reopen; onDone is called once, later, on the main thread, when the dialog has been
    // answered or could not be shown. A call while a dialog is asked for is ignored.
    virtual void ShowGdprDialog(std::function<void()> onDone) = 0;
    virtual void ShowConsentManagementDialog(std::function<void()> onDone) = 0;

    // Where the dialog is shown; the flow waits for one if it starts without. Not owned.
    virtual void SetDialog(IConsentDialog* dialog) = 0;
};

}  // namespace sdk
