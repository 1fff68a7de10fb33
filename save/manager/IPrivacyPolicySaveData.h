#pragma once
// The window manager's consent store: the consent dialog's answers in the save record.

namespace game {

class IPrivacyPolicySaveData {
public:
    virtual ~IPrivacyPolicySaveData() = default;
    virtual bool HasUserConsentAdvertising() const = 0;
    virtual bool HasUserConsentAnalytics() const = 0;
    virtual void SetHasUserConsentAdvertising(bool on) = 0;
    virtual void SetHasUserConsentAnalytics(bool on) = 0;
    virtual bool HasSeenPrivacyPolicy() const = 0;
    virtual void SetHasSeenPrivacyPolicy(bool on) = 0;
    virtual bool Save() = 0;   // true when the file was written
};

}  // namespace game
