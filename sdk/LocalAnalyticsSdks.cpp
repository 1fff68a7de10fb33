/*
 * Keeps in memory what local runs hand to the attribution and metrics SDKs and writes it to the
 * log. Only the first Initialize of each SDK counts, and ad revenues are accepted even before it.
 */
#include "sdk/LocalAnalyticsSdks.h"

#include "engine/log/Log.h"

namespace sdk {

void LocalAttributionSdk::Initialize(const std::string& appUserId) {
    if (m_initialized) return;
    m_initialized = true;
    m_userId = appUserId;
    engine::Log::Info("Attribution SDK: initialised for app user {}", appUserId);
}

void LocalAttributionSdk::LogAdRevenue(const AttributionAdRevenue& revenue) {
    ++m_adRevenueCount;
    // With 32 kept, the oldest goes first: after the 33rd, entries 2 to 33 remain while the count
    // reads 33.
    if (m_adRevenues.size() == kKeptRevenues) m_adRevenues.erase(m_adRevenues.begin());
    m_adRevenues.push_back(revenue);
    engine::Log::Info("Attribution SDK: ad revenue {:.6f} {} from {}", revenue.revenue, revenue.currency,
                      revenue.networkName);
}

void LocalMetricsSdk::Initialize(const std::string& appUserId) {
    if (m_initialized) return;
    m_initialized = true;
    m_userId = appUserId;
    engine::Log::Info("Metrics SDK: initialised for app user {}", appUserId);
}

}  // namespace sdk
