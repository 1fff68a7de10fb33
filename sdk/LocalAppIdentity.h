#pragma once
// The application identity of local runs: a random 128-bit id written as 32 lower-case hex digits, kept in the
// stored preferences under "app_user_id". A stored value of any other shape is replaced by a new id.

#include "sdk/IAppIdentity.h"

#include <functional>

namespace engine {
class Preferences;
}

namespace sdk {

class LocalAppIdentity final : public IAppIdentity {
public:
    static constexpr const char* kUserIdKey = "app_user_id";
    using RandomSource = std::function<uint64_t()>;

    // The random source makes new ids; the default reads the system's random device.
    explicit LocalAppIdentity(engine::Preferences& preferences, RandomSource random = {});

    void Initialize() override;
    bool IsInitialized() const override { return !m_userId.empty(); }
    const std::string& AppUserId() const override { return m_userId; }

    static bool IsValidUserId(const std::string& id);

private:
    engine::Preferences& m_preferences;
    RandomSource m_random;
    std::string m_userId;
};

}  // namespace sdk
