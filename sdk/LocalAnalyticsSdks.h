#pragma once
// The attribution and metrics SDKs of local runs: they remember their user id and log their initialisation.

#include "sdk/IAttributionSdk.h"
#include "sdk/IMetricsSdk.h"

namespace sdk {

class LocalAttributionSdk final : public IAttributionSdk {
public:
    void Initialize(const std::string& appUserId) override;
    bool IsInitialized() const override { return m_initialized; }
    const std::string& UserId() const { return m_userId; }

private:
    bool m_initialized = false;
    std::string m_userId;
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
