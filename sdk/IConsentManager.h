#pragma once
// The consent management SDK: a flow that shows the consent dialog once per install and reports its completion,
// and the GDPR consent flag the player's answer set.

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

    // Where the dialog is shown; the flow waits for one if it starts without. Not owned.
    virtual void SetDialog(IConsentDialog* dialog) = 0;
};

}  // namespace sdk
