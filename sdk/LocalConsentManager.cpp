#include "sdk/LocalConsentManager.h"

#include "engine/log/Log.h"
#include "engine/platform/Preferences.h"

namespace sdk {

bool LocalConsentManager::ReadFlag(const char* key) const {
    const int32_t value = m_preferences.GetInt(key, 0);
    return value == 1;
}

bool LocalConsentManager::IsFlowDone() const { return ReadFlag(kFlowDoneKey); }

bool LocalConsentManager::HasGdprConsent() const { return IsFlowDone() && ReadFlag(kGdprKey); }

void LocalConsentManager::StartFlow(std::function<void()> onComplete) {
    if (m_running) return;
    m_running = true;
    m_onComplete = std::move(onComplete);
    if (IsFlowDone()) {
        engine::Log::Info("Consent: answered in an earlier run (GDPR consent {})", HasGdprConsent() ? "given" : "refused");
        m_completionDue = true;
    } else {
        engine::Log::Info("Consent: flow started, the dialog opens");
    }
}

void LocalConsentManager::Tick() {
    if (!m_running) return;
    if (m_completionDue) {
        m_completionDue = false;
        m_running = false;
        if (auto done = std::move(m_onComplete)) done();
        return;
    }
    if (!m_showing && m_dialog) {
        m_showing = true;
        m_dialog->Show([this](bool accepted) { OnAnswer(accepted); });
    } else if (m_showing && m_dialog) {
        m_dialog->Update();
    }
}

void LocalConsentManager::OnAnswer(bool accepted) {
    if (!m_showing) return;
    m_showing = false;
    m_preferences.SetInt(kFlowDoneKey, 1);
    m_preferences.SetInt(kGdprKey, accepted ? 1 : 0);
    m_preferences.Save();
    engine::Log::Info("Consent: dialog answered, GDPR consent {}", accepted ? "given" : "refused");
    m_completionDue = true;
}

}  // namespace sdk
