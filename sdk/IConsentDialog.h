#pragma once
// The consent dialog the consent manager shows: the interface's window implements it, and unattended runs answer
// it by script. The dialog calls `answer` once, with true when the player accepted.

#include <functional>

namespace sdk {

class IConsentDialog {
public:
    using Answer = std::function<void(bool accepted)>;

    virtual ~IConsentDialog() = default;
    virtual void Show(Answer answer) = 0;
    // Called once per frame while the dialog is shown.
    virtual void Update() {}
};

}  // namespace sdk
