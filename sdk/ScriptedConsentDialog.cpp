/*
 * Gives the scripted answer once, on the first Update after Show; the callback is taken out and
 * cleared before it runs, so it may call Show again.
 */
#include "sdk/ScriptedConsentDialog.h"

#include "engine/log/Log.h"

namespace sdk {

void ScriptedConsentDialog::Update() {
    if (!m_answer) return;
    engine::Log::Info("Consent dialog: scripted answer \"{}\"", m_accept ? "accept" : "decline");
    auto answer = std::move(m_answer);
    m_answer = nullptr;
    answer(m_accept);
}

}  // namespace sdk
