#pragma once
// The attribution SDK: initialised with the app user id; receives the revenue of every paid ad impression.

#include <string>
#include <utility>
#include <vector>

namespace sdk {

// The attribution service's names for the mediation layer an impression came through.
enum class AttributionMediationNetwork { Unknown, LocalMediation };

struct AttributionAdRevenue {
    std::string networkName;
    AttributionMediationNetwork mediationNetwork = AttributionMediationNetwork::Unknown;
    std::string currency;   // ISO 4217, "USD"
    double revenue = 0;
    std::vector<std::pair<std::string, std::string>> parameters;   // in the order they were added
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Initialize(const std::string& appUserId) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LogAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

}  // namespace sdk
