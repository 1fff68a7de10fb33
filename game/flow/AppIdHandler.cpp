/*
 * Fetches the application id by starting the identity service and polling it until it reports that
 * it is initialised. Initialize makes the first request itself and leaves the waiting and the
 * retries to the Request routine, while TakeAnswer is the one place that stores the id.
 */
#include "game/flow/AppIdHandler.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "sdk/SdkServices.h"

namespace game {

sdk::IAppIdentity* AppIdHandler::Identity() const {
    if (m_identity) return m_identity;
    sdk::SdkServices* services = sdk::SdkServices::Find();
    return services ? &services->Identity() : nullptr;
}

bool AppIdHandler::TakeAnswer(sdk::IAppIdentity& identity) {
    if (!identity.IsInitialized()) return false;
    m_appId = identity.AppUserId();
    engine::Log::Info("Application Id : {}", m_appId);
    return true;
}

void AppIdHandler::Initialize() {
    // Stopped first, so that two routines never poll and retry side by side.
    StopRoutine(m_request);
    sdk::IAppIdentity* identity = Identity();
    if (!identity) {
        engine::Log::Error("Application Id ERROR : no identity service");
        return;
    }
    // A service that answers at once is heard before Initialize returns.
    identity->Initialize();
    if (TakeAnswer(*identity)) return;
    m_request = StartRoutine(Request(*identity));
}

engine::Routine AppIdHandler::Request(sdk::IAppIdentity& identity) {
    const engine::Time& time = engine::Time::Current();
    // With 3 attempts of 5 s and 2 pauses of 3 s, giving up takes about 21 s.
    for (int attempt = 0; attempt <= kRetryAttempts; ++attempt) {
        // The first attempt skips this, as Initialize has already made its request.
        if (attempt > 0) {
            co_await engine::WaitRealtime(kRetryInterval);
            identity.Initialize();
        }
        const double deadline = time.RealtimeSinceStartup() + kTimeout;
        while (!identity.IsInitialized() && time.RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
        // Asked once more after the wait, so an answer arriving on the frame that passes the
        // deadline still counts.
        if (TakeAnswer(identity)) co_return;
    }
    engine::Log::Error("Application Id ERROR : no answer within {} s, {} attempts", kTimeout, kRetryAttempts + 1);
}

}  // namespace game
