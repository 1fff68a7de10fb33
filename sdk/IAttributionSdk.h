#pragma once
// The attribution SDK: initialised with the app user id; ad revenue reporting comes with the ad manager.

#include <string>

namespace sdk {

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Initialize(const std::string& appUserId) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace sdk
