#pragma once
// The publisher's application identity: a user id for this install, handed to the ad, attribution and metrics
// SDKs.

#include <string>

namespace sdk {

class IAppIdentity {
public:
    virtual ~IAppIdentity() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual const std::string& AppUserId() const = 0;   // "" before Initialize
};

}  // namespace sdk
