/*
 * Checks how a handler asks an identity service for the application id: when it tries again, what
 * it logs and that it stops with its component. Each test makes the service first, hands it to a
 * fresh handler and then calls Initialize(). Simulated frames stand for time, and the service's
 * attempt counter shows when the handler asked again.
 */
#include "game/flow/AppIdHandler.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "sdk/IAppIdentity.h"

#include <optional>

namespace game {
namespace {

// An identity service that answers on a chosen attempt (never when unset), as a slow or unreachable one would.
class SlowIdentity final : public sdk::IAppIdentity {
public:
    explicit SlowIdentity(std::optional<int> answersOnAttempt) : m_answersOnAttempt(answersOnAttempt) {}
    void Initialize() override {
        ++attempts;
        // The count goes up before it is compared, so 1 means the very first call answers. With 3,
        // the first two calls leave the id empty and the third fills it.
        if (m_answersOnAttempt && attempts >= *m_answersOnAttempt) m_id = "0123456789abcdef0123456789abcdef";
    }
    bool IsInitialized() const override { return !m_id.empty(); }
    const std::string& AppUserId() const override { return m_id; }
    int attempts = 0;

private:
    std::optional<int> m_answersOnAttempt;
    std::string m_id;
};

class AppIdRequest : public engine::TestWorld {
protected:
    AppIdHandler& Handler(sdk::IAppIdentity& identity) {
        AppIdHandler& handler = Create("Identity").AddComponent<AppIdHandler>();
        handler.SetIdentity(&identity);
        return handler;
    }
    static constexpr int kSecond = 60;   // frames
};

// No frame runs here, so both the id and the log line must come out of Initialize() itself.
TEST_F(AppIdRequest, AServiceThatAnswersAtOnceIsHeardBeforeInitializeReturns) {
    SlowIdentity identity(1);
    AppIdHandler& handler = Handler(identity);
    handler.Initialize();
    EXPECT_EQ(handler.AppId(), "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "Application Id : 0123456789abcdef0123456789abcdef"));
}

// Each attempt waits 5 s for its answer, the next starts 3 s after that; the third and last answers here.
TEST_F(AppIdRequest, RetriesAfterEachTimeoutUntilAnAttemptSucceeds) {
    SlowIdentity identity(3);
    AppIdHandler& handler = Handler(identity);
    handler.Initialize();
    EXPECT_EQ(handler.AppId(), "") << "read right after the request: nothing yet";
    // Attempts start at 0 s, 8 s and 16 s (5 s of waiting plus a 3 s pause). The checks fall at 7
    // s, 9 s and 17 s, a second to either side of a start.
    Frames(7 * kSecond);
    EXPECT_EQ(identity.attempts, 1) << "the first attempt still waits for its timeout";
    Frames(2 * kSecond);
    EXPECT_EQ(identity.attempts, 2) << "the retry comes 3 s after the timeout";
    Frames(8 * kSecond);
    EXPECT_EQ(identity.attempts, 3);
    EXPECT_EQ(handler.AppId(), "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(m_log.Contains(engine::LogLevel::Error, "Application Id ERROR"));
}

TEST_F(AppIdRequest, GivesUpAfterTwoRetriesAndKeepsTheIdEmpty) {
    SlowIdentity identity(std::nullopt);
    AppIdHandler& handler = Handler(identity);
    handler.Initialize();
    // The third attempt times out at 16 + 5 = 21 s; the rest of the 40 s shows that no fourth one
    // follows.
    Frames(40 * kSecond);
    EXPECT_EQ(identity.attempts, 1 + AppIdHandler::kRetryAttempts);
    EXPECT_EQ(handler.AppId(), "");
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "Application Id ERROR : "));
}

TEST_F(AppIdRequest, EndsWithItsComponent) {
    SlowIdentity identity(2);
    AppIdHandler& handler = Handler(identity);
    handler.Initialize();
    // The retry would be due at 8 s, well inside the 20 s that run after the component is
    // destroyed.
    GetWorld().Destroy(handler.GetGameObject());
    Frames(20 * kSecond);
    EXPECT_EQ(identity.attempts, 1) << "no retry once the component is gone";
}

}  // namespace
}  // namespace game
