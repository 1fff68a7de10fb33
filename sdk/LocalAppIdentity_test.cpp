/*
 * Checks the user id against a real preferences file in a fresh temporary directory: a made id
 * survives into a second run, and malformed stored ids are replaced with a warning.
 */
#include "sdk/LocalAppIdentity.h"

#include "engine/log/Log.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace sdk {
namespace {

namespace fs = std::filesystem;

class AppIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        std::string pattern = (fs::temp_directory_path() / "tallowmere-identity-XXXXXX").string();
        // mkdtemp writes the directory's final name over the X characters, so it needs the
        // string's own writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_file = fs::path(pattern) / "preferences.txt";
    }
    void TearDown() override { fs::remove_all(m_file.parent_path()); }
    fs::path m_file;
};

TEST_F(AppIdentity, MakesAnIdOnceAndKeepsItForLaterRuns) {
    std::string first;
    {
        // The inner scope ends the first run, so the second Preferences has to read the id back
        // from the file.
        engine::Preferences prefs(m_file);
        LocalAppIdentity identity(prefs, [] { return 0x0123456789abcdefull; });
        EXPECT_EQ(identity.AppUserId(), "");
        identity.Initialize();
        first = identity.AppUserId();
        EXPECT_EQ(first, "0123456789abcdef0123456789abcdef");
    }
    engine::Preferences prefs(m_file);
    // A different source: had a new id been made, it would end in 2a and not match the first.
    LocalAppIdentity identity(prefs, [] { return 42ull; });
    identity.Initialize();
    EXPECT_EQ(identity.AppUserId(), first);
}

TEST_F(AppIdentity, ReplacesAMalformedStoredId) {
    // Wrong length, upper-case digits, and a last character just past f.
    for (const char* stored : {"short", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg"}) {
        engine::Preferences prefs(m_file);
        prefs.SetString(LocalAppIdentity::kUserIdKey, stored);
        engine::LogCapture log;
        LocalAppIdentity identity(prefs);
        identity.Initialize();
        EXPECT_TRUE(LocalAppIdentity::IsValidUserId(identity.AppUserId())) << stored;
        EXPECT_NE(identity.AppUserId(), stored);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "malformed"));
    }
}

}  // namespace
}  // namespace sdk
