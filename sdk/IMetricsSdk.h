#pragma once
// The mobile metrics SDK (the second analytics service): initialised with the app user id; event logging comes
// with the analytics listener.

#include <string>

namespace sdk {

class IMetricsSdk {
public:
    virtual ~IMetricsSdk() = default;
    virtual void Initialize(const std::string& appUserId) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace sdk
