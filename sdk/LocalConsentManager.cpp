/*
 * Runs the consent question as flags that Tick works through, one step a call. StartFlow and the
 * two reopening calls keep a callback and set flags; Tick then shows the dialog, updates it each
 * frame, and reports on the tick after OnAnswer has stored the answer. A callback is thus not run
 * inside the call that handed it over.
 */
#include "sdk/LocalConsentManager.h"

#include "engine/log/Log.h"
#include "engine/platform/Preferences.h"

namespace sdk {

bool LocalConsentManager::ReadFlag(const char* key) const {
    // Only 1 is a yes: a missing key gives the default 0, and a stray 7 is a no as well.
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

void LocalConsentManager::ShowGdprDialog(std::function<void()> onDone) {
    // A request made while a question is open is dropped, and its onDone is not called.
    if (IsAsking()) return;
    engine::Log::Info("Consent: the GDPR dialog opens again");
    m_onReopenDone = std::move(onDone);
    m_reopenShows = true;
}

void LocalConsentManager::ShowConsentManagementDialog(std::function<void()> onDone) {
    if (IsAsking()) return;
    m_onReopenDone = std::move(onDone);
    m_reopenShows = !m_internetReachable || m_internetReachable();
    if (m_reopenShows) {
        engine::Log::Info("Consent: the consent-management dialog opens");
    } else {
        engine::Log::Warning("Consent: the consent-management dialog cannot load without the internet");
        m_reopenDue = true;
    }
}

void LocalConsentManager::Tick() {
    if (m_completionDue) {
        m_completionDue = false;
        m_running = false;
        // The flags are cleared and the callback moved to a local first, so it may call StartFlow
        // again from inside.
        if (auto done = std::move(m_onComplete)) done();
        return;
    }
    if (m_reopenDue) {
        m_reopenDue = false;
        m_reopenShows = false;
        if (auto done = std::move(m_onReopenDone)) done();
        return;
    }
    if (!m_dialog || !(m_running || m_reopenShows)) return;
    if (!m_showing) {
        m_showing = true;
        m_dialog->Show([this](bool accepted) { OnAnswer(accepted); });
    } else {
        m_dialog->Update();
    }
}

void LocalConsentManager::OnAnswer(bool accepted) {
    // Only the first answer to a showing counts; a repeat would overwrite the stored one.
    if (!m_showing) return;
    m_showing = false;
    m_preferences.SetInt(kFlowDoneKey, 1);
    m_preferences.SetInt(kGdprKey, accepted ? 1 : 0);
    m_preferences.Save();
    engine::Log::Info("Consent: dialog answered, GDPR consent {}", accepted ? "given" : "refused");
    if (m_running) {
        m_completionDue = true;
    } else {
        m_reopenDue = true;
    }
}

}  // namespace sdk
