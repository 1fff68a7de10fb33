#pragma once
// The attribution and metrics SDKs of local runs: they remember their user id and log their initialisation; the
// attribution SDK keeps and logs each ad revenue it is given.

#include "sdk/IAttributionSdk.h"
#include "sdk/IMetricsSdk.h"

namespace sdk {

class LocalAttributionSdk final : public IAttributionSdk {
public:
    void Initialize(const std::string& appUserId) override;
    bool IsInitialized() const override { return m_initialized; }
    void LogAdRevenue(const AttributionAdRevenue& revenue) override;
    const std::string& UserId() const { return m_userId; }
    // The latest revenues, oldest first (a run keeps no more than kKeptRevenues), and how many came in all.
    const std::vector<AttributionAdRevenue>& AdRevenues() const { return m_adRevenues; }
    int AdRevenueCount() const { return m_adRevenueCount; }
    static constexpr size_t kKeptRevenues = 32;

private:
    bool m_initialized = false;
    std::string m_userId;
    std::vector<AttributionAdRevenue> m_adRevenues;
    int m_adRevenueCount = 0;
};

class LocalMetricsSdk final : public IMetricsSdk {
public:
    void Initialize(const std::string& appUserId) override;
    bool IsInitialized() const override { return m_initialized; }
    const std::string& UserId() const { return m_userId; }

private:
    bool m_initialized = false;
    std::string m_userId;
};

}  // namespace sdk
