/*
 * Gives an install one lasting user id: Initialize takes the stored id if IsValidUserId accepts
 * it, else it builds one from two draws of the random source and saves it at once for later runs.
 */
#include "sdk/LocalAppIdentity.h"

#include "engine/log/Log.h"
#include "engine/platform/Preferences.h"

#include <fmt/format.h>

#include <random>

namespace sdk {

LocalAppIdentity::LocalAppIdentity(engine::Preferences& preferences, RandomSource random)
    : m_preferences(preferences), m_random(std::move(random)) {
    if (!m_random) {
        m_random = [] {
            std::random_device device;
            // The first draw fills the high 32 bits, the second the low 32.
            return (static_cast<uint64_t>(device()) << 32) ^ device();
        };
    }
}

bool LocalAppIdentity::IsValidUserId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void LocalAppIdentity::Initialize() {
    if (IsInitialized()) return;
    std::string stored = m_preferences.GetString(kUserIdKey);
    if (IsValidUserId(stored)) {
        m_userId = std::move(stored);
    } else {
        if (!stored.empty()) engine::Log::Warning("AppIdentity: the stored user id is malformed; a new one is made");
        // Zero-padding keeps each half at 16 digits, so a draw of 42 becomes 000000000000002a and
        // still passes IsValidUserId.
        m_userId = fmt::format("{:016x}{:016x}", m_random(), m_random());
        m_preferences.SetString(kUserIdKey, m_userId);
        m_preferences.Save();
    }
    engine::Log::Info("AppIdentity: app user id {}", m_userId);
}

}  // namespace sdk
