#include "sdk/LocalAnalyticsSdks.h"

#include "engine/log/Log.h"

namespace sdk {

void LocalAttributionSdk::Initialize(const std::string& appUserId) {
    if (m_initialized) return;
    m_initialized = true;
    m_userId = appUserId;
    engine::Log::Info("Attribution SDK: initialised for app user {}", appUserId);
}

void LocalMetricsSdk::Initialize(const std::string& appUserId) {
    if (m_initialized) return;
    m_initialized = true;
    m_userId = appUserId;
    engine::Log::Info("Metrics SDK: initialised for app user {}", appUserId);
}

}  // namespace sdk
