#pragma once
// Asks the publisher's identity service for this install's application id, which the game hands to the ad,
// metrics and attribution services at the end of start-up. The request is asynchronous: an attempt that has no
// answer within kTimeout seconds is tried again after kRetryInterval, at most kRetryAttempts more times, and the
// whole request ends with the component. AppId stays as it was (empty at first) until an attempt succeeds, so a
// caller that reads it right after Initialize gets whatever was there at that moment.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <string>

namespace sdk {
class IAppIdentity;
}

namespace game {

class AppIdHandler final : public engine::Component {
public:
    static void Describe(engine::Fields<AppIdHandler>&) {}
    static constexpr float kTimeout = 5;         // s of real time per attempt
    static constexpr float kRetryInterval = 3;   // s of real time between attempts
    static constexpr int kRetryAttempts = 2;

    // Starts the request; one already running is dropped first.
    void Initialize();
    const std::string& AppId() const { return m_appId; }

    // The identity service asked; the engine's SdkServices' when not set.
    void SetIdentity(sdk::IAppIdentity* identity) { m_identity = identity; }

private:
    sdk::IAppIdentity* Identity() const;
    // True once the service has answered; logs and keeps the id.
    bool TakeAnswer(sdk::IAppIdentity& identity);
    engine::Routine Request(sdk::IAppIdentity& identity);

    std::string m_appId;
    sdk::IAppIdentity* m_identity = nullptr;
    engine::RoutineHandle m_request;
};

}  // namespace game
