/*
 * Exercises the platform services one at a time and then joined in an engine: folder choice and
 * locking, URL checks and launching, default-route parsing, rereads without allocation, haptic
 * pulses, and saving on pause and quit. Pure decisions run as tables of named cases through one
 * parameterised test. Tests that touch the disk work in their own temporary folders, and several
 * capture the log to check messages as well as results. The launched opener is a small shell
 * script that leaves its arguments in a file, so a test sees what a separate process really
 * received.
 */
#include "engine/platform/Platform.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/testing/FileFaults.h"
#include "engine/testing/TestWorld.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {
namespace {

// One row for DataFolder::Resolve. A null xdg stands for an unset variable; an empty or relative
// one must fall back to home in the same way. An override is expected back unchanged, while the
// other two sources get the application's folder name appended.
struct FolderCase {
    const char* name;
    std::optional<std::filesystem::path> overridePath;
    const char* xdg;
    const char* home;
    const char* expected;
};

class DataFolderResolve : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderResolve, PicksTheFolder) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(DataFolder::Resolve(c.overridePath, c.xdg, c.home), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Platform, DataFolderResolve, ::testing::Values(
    FolderCase {"xdg", std::nullopt, "/x/data", "/home/p", "/x/data/Tallowmere"},
    FolderCase {"home_without_xdg", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/Tallowmere"},
    FolderCase {"empty_xdg", std::nullopt, "", "/home/p", "/home/p/.local/share/Tallowmere"},
    FolderCase {"relative_xdg_ignored", std::nullopt, "data", "/home/p", "/home/p/.local/share/Tallowmere"},
    FolderCase {"override_wins", std::filesystem::path("/tmp/run1"), "/x/data", "/home/p", "/tmp/run1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, EnsureCreatesNestedFolders) {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tallowmere-data-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    const DataFolder folder(root / "a" / "b");
    EXPECT_TRUE(folder.Ensure());
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
    LogCapture log;
    // A regular file where a parent folder is needed makes creation fail whatever the user's
    // permissions are, so the error path can be tested reliably.
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(DataFolder(root / "file" / "sub").Ensure());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot create the data folder"));
    std::filesystem::remove_all(root);
}

TEST(DataFolder, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstIsReleased) {
    testing::TemporaryFolder root;
    const DataFolder folder(root.Path());
    std::string error;
    std::optional<DataFolderLock> first = folder.Lock(error);
    ASSERT_TRUE(first) << error;
    // The lock is asked for through a second DataFolder object in the same process, so the refusal
    // has to come from the folder itself and not from state in `folder`.
    EXPECT_FALSE(DataFolder(root.Path()).Lock(error));
    EXPECT_NE(error.find("another game is already running"), std::string::npos) << error;
    // Destroying the lock object is what releases the folder; the same request must then succeed.
    first.reset();
    EXPECT_TRUE(folder.Lock(error)) << error;
}

TEST(DataFolder, LeftoverTemporaryFilesGoAndNothingElse) {
    testing::TemporaryFolder root;
    testing::WriteText(root / "Tallowmere.dat", "save");
    testing::WriteText(root / "Tallowmere.dat.tmp", "half a save");
    testing::WriteText(root / "victim", "precious");
    // A link whose own name ends in .tmp must go, but the file it points to must keep its place
    // and its contents.
    std::filesystem::create_symlink(root / "victim", root / "preferences.txt.tmp");
    // A directory is kept even though its name has the temporary suffix.
    std::filesystem::create_directories(root / "folder.tmp");
    DataFolder(root.Path()).RemoveLeftoverTemporaries();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root.Path())) names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"Tallowmere.dat", "folder.tmp", "victim"}));
    EXPECT_EQ(testing::ReadText(root / "victim"), "precious");
}

// `refusal` is only a fragment of the expected message, so the full wording can change without
// touching the table.
struct UrlCase {
    const char* name;
    const char* url;
    const char* refusal;   // nullptr: accepted
};

class UrlCheck : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlCheck, AcceptsOnlyWebUrls) {
    const auto refusal = UrlOpener::Refusal(GetParam().url);
    if (!GetParam().refusal) {
        EXPECT_EQ(refusal, std::nullopt);
    } else {
        ASSERT_TRUE(refusal.has_value());
        EXPECT_NE(refusal->find(GetParam().refusal), std::string::npos) << *refusal;
    }
}

// The cases fix the edges of the check: the scheme is matched without regard to case, a longer
// scheme such as httpsx does not pass as https, the two slashes are required, and a host must
// follow them. Text that looks like a command-line option fails for having no web scheme.
INSTANTIATE_TEST_SUITE_P(Platform, UrlCheck, ::testing::Values(
    UrlCase {"https", "https://example.com/store?id=1&b=2#top", nullptr},
    UrlCase {"http_upper_case", "HTTP://example.com", nullptr},
    UrlCase {"file", "file:///etc/passwd", "only http and https"},
    UrlCase {"javascript", "javascript:alert(1)", "only http and https"},
    UrlCase {"mailto", "mailto:a@example.com", "only http and https"},
    UrlCase {"scheme_only_prefix", "httpsx://example.com", "only http and https"},
    UrlCase {"no_slashes", "https:example.com", "only http and https"},
    UrlCase {"option_looking", "--help", "only http and https"},
    UrlCase {"no_host", "https:///path", "no host"},
    UrlCase {"bare_scheme", "http://", "no host"},
    UrlCase {"space", "https://example.com/a b", "space"},
    UrlCase {"newline", "https://example.com/\nrm", "control"},
    UrlCase {"non_ascii", "https://ex\xc3\xa4mple.com", "non-ASCII"},
    UrlCase {"empty", "", "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlOpener, RefusesOverlongUrls) {
    const std::string prefix = "https://example.com/";
    // The prefix is 20 bytes, so 2028 letters bring the URL to exactly 2048, which is still
    // accepted; the next check adds one letter and must be refused.
    EXPECT_EQ(UrlOpener::Refusal(prefix + std::string(UrlOpener::kMaxUrlBytes - prefix.size(), 'a')), std::nullopt);
    EXPECT_EQ(UrlOpener::Refusal(prefix + std::string(UrlOpener::kMaxUrlBytes - prefix.size() + 1, 'a')),
              "longer than 2048 bytes");
}

class UrlOpenerRun : public ::testing::Test {
protected:
    UrlOpenerRun() {
        char pattern[] = "/tmp/tallowmere-url-XXXXXX";
        m_dir = mkdtemp(pattern);
        // A stand-in opener that records how many arguments it got and the first one.
        m_program = m_dir / "opener";
        // The script writes to out.tmp and then renames it to out. WaitForOutput looks only for
        // out, so it cannot read a half-written file.
        std::ofstream(m_program) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << (m_dir / "out.tmp").string()
                                 << "\"\nmv \"" << (m_dir / "out.tmp").string() << "\" \"" << (m_dir / "out").string()
                                 << "\"\n";
        // The script is started as a program, so it needs the execute permission that a newly
        // written file lacks.
        std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    }
    ~UrlOpenerRun() override { std::filesystem::remove_all(m_dir); }

    // The opener runs detached: wait for its output.
    std::string WaitForOutput() {
        // Polls 500 times at 10 ms, so it gives up after about five seconds. If the file never
        // appears the stream does not open and the result is an empty string, which fails the
        // caller's comparison.
        for (int i = 0; i < 500 && !std::filesystem::exists(m_dir / "out"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(m_dir / "out");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_program;
    LogCapture m_log;
};

TEST_F(UrlOpenerRun, PassesTheUrlAsOneArgumentWithoutAShell) {
    // A shell would run the $(...) and backquoted parts and split at the semicolon. ${IFS} takes
    // the place of a space, which the URL check would refuse before the opener was reached.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (m_dir / "pwned").string() + ")&x=`id`;echo";
    UrlOpener opener(m_program.string());
    ASSERT_TRUE(opener.Open(url));
    // The script prints its argument count, a line break and the first argument, so "1" followed
    // by the unchanged URL shows that nothing was split or expanded.
    EXPECT_EQ(WaitForOutput(), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "pwned"));
}

TEST_F(UrlOpenerRun, RefusedUrlNeverStartsTheOpener) {
    UrlOpener opener(m_program.string());
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "URL not opened: only http and https"));
    // The opener runs detached, so a wrongly started one needs a moment to leave its output before
    // the absence of the file means anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out"));
}

TEST_F(UrlOpenerRun, MissingOpenerIsAWarning) {
    UrlOpener opener((m_dir / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "not found"));
}

// ipv4 and ipv6 hold the text of the two kernel route tables; expected is whether a usable default
// route is found in either.
struct RouteCase {
    const char* name;
    std::string ipv4;
    std::string ipv6;
    bool expected;
};

class DefaultRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(DefaultRoute, DecidesReachability) {
    // eth0 and tun0 are up; wlan0 is down.
    auto up = [](std::string_view iface) { return iface == "eth0" || iface == "tun0"; };
    // The interface test is passed in as a function, so the result does not depend on the network
    // of the machine running the tests.
    EXPECT_EQ(Reachability::HasDefaultRoute(GetParam().ipv4, GetParam().ipv6, up), GetParam().expected);
}

constexpr const char* kV4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero in the first route, which makes it the default. The second
// covers just one subnet, as its mask 00FFFFFF shows.
const std::string kV4Default = std::string(kV4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                                          "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const std::string kV4LocalOnly = std::string(kV4Header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// This entry also has a zero destination with prefix length 00, so the destination alone would
// make it look like a default route. It sits on the loopback interface and must not count.
constexpr const char* kV6LoReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";
// The same zero destination and prefix, but through a next hop on eth0, which the test reports as
// up.
constexpr const char* kV6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
    "00000400 00000002 00000000 00000003     eth0\n";

// Most rows change one thing about a valid default route. Flags 0003 include the "up" bit and 0002
// lacks it, so the second is refused. The tun0 row has a zero gateway and still counts, since a
// tunnel needs none. A route placed on the first line is ignored because that line is taken as the
// header.
INSTANTIATE_TEST_SUITE_P(Platform, DefaultRoute, ::testing::Values(
    RouteCase {"ipv4_default", kV4Default, kV6LoReject, true},
    RouteCase {"local_subnet_only", kV4LocalOnly, kV6LoReject, false},
    RouteCase {"ipv6_default", kV4LocalOnly, kV6Default, true},
    RouteCase {"empty_tables", "", "", false},
    RouteCase {"default_on_down_interface", (std::string(kV4Header) +
        "wlan0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"), "", false},
    RouteCase {"default_route_not_up", (std::string(kV4Header) +
        "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"), "", false},
    RouteCase {"loopback_default", (std::string(kV4Header) +
        "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"), "", false},
    RouteCase {"vpn_without_gateway", (std::string(kV4Header) +
        "tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"), "", true},
    RouteCase {"header_only_line_is_not_a_route", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", "", false},
    RouteCase {"garbage", "\x01\x02\n\t\t\t\n", "zzzz\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reachability, OverrideWinsOverTheNetworkState) {
    Reachability reachability;
    reachability.SetOverride(false);
    EXPECT_FALSE(reachability.InternetReachable());
    reachability.SetOverride(true);
    EXPECT_TRUE(reachability.InternetReachable());
    // An empty optional removes the override, after which the answer has to agree with the real
    // network state.
    reachability.SetOverride(std::nullopt);
    EXPECT_EQ(reachability.InternetReachable(), reachability.CheckNetworkState());
}

// The ad pacing asks every second while the game plays.
TEST(Reachability, AskingAgainTakesNothingFromTheHeap) {
    Reachability reachability;
    // The first check runs before the count is taken, so anything it sets up for later calls is
    // not charged to them.
    const bool first = reachability.CheckNetworkState();
    const uint64_t before = AllocationCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reachability.CheckNetworkState(), first);
    EXPECT_EQ(AllocationCount(), before);
}

TEST(FileIO, ARereadIntoAKeptBufferAllocatesNothingAndReadsItAll) {
    testing::TemporaryFolder root;
    const std::string text(3000, 'x');
    const std::filesystem::path table = root / "table";
    testing::WriteText(table, text);
    ReadResult result;
    // The first read lets the buffer grow to the 3000 bytes; the second, into the same result,
    // must manage with that storage.
    ReadFileBounded(table, 1 << 16, result);
    const uint64_t before = AllocationCount();
    ReadFileBounded(table, 1 << 16, result);
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_EQ(result.status, ReadStatus::Ok);
    EXPECT_EQ(result.bytes, text);
    ReadFileBounded(root / "missing", 1 << 16, result);
    EXPECT_EQ(result.status, ReadStatus::Missing);
    // A failed read must also clear the bytes of the read before it, or a caller reusing the
    // buffer could take old content for new.
    EXPECT_TRUE(result.bytes.empty());
}

TEST(Haptics, PulsesAreLoggedAndAnnouncedUnlessDisabled) {
    LogCapture log;
    Haptics haptics;
    std::vector<HapticPulse> seen;
    Subscription sub = haptics.OnPulse.Subscribe([&](HapticPulse p) { seen.push_back(p); });
    haptics.Pulse(HapticPulse::HeavyImpact);
    haptics.SetEnabled(false);
    haptics.Pulse(HapticPulse::Success);
    EXPECT_EQ(seen, std::vector<HapticPulse> {HapticPulse::HeavyImpact});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Haptic pulse HeavyImpact"));
    // A disabled pulse is dropped before both the log line and the event, so neither may show
    // Success.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Success"));
    // The cast relies on the enum values running from 0 to kHapticPulseCount - 1 without gaps.
    for (size_t i = 0; i < kHapticPulseCount; ++i) {
        const HapticShape shape = ShapeOf(static_cast<HapticPulse>(i));
        EXPECT_GT(shape.intensity, 0.f);
        EXPECT_LE(shape.intensity, 1.f);
        EXPECT_GT(shape.seconds, 0.f);
    }
}

class PlatformSystem : public TestWorld {
protected:
    PlatformSystem() {
        char pattern[] = "/tmp/tallowmere-platform-XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    ~PlatformSystem() override { std::filesystem::remove_all(m_dir); }

    Platform& AddPlatform() {
        // Forcing the network answer and starting no browser keeps these tests independent of the
        // machine. The data folder is one that does not exist yet, so its creation can be
        // observed.
        return GetEngine().AddSystem(std::make_unique<Platform>(
            PlatformOptions {.dataDir = m_dir / "data", .internetReachable = false, .openUrls = false}));
    }
    std::filesystem::path m_dir;
};

TEST_F(PlatformSystem, SavesChangedPreferencesOnPauseAndQuit) {
    Platform& platform = AddPlatform();
    ASSERT_EQ(Platform::Find(), &platform);
    EXPECT_EQ(platform.Data().Root(), m_dir / "data");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data")) << "created only when something is written";

    platform.Prefs().SetInt("sound", 1);
    GetTime().NotifyApplicationPause(true);
    // A new Preferences object reads the file from disk, so this checks what was saved and not
    // what the platform still holds in memory.
    EXPECT_EQ(Preferences(m_dir / "data" / Preferences::kFileName).GetInt("sound"), 1);

    platform.Prefs().SetInt("sound", 0);
    GetTime().NotifyApplicationQuit();
    // The fallback is -1 because a missing key would otherwise read as 0, the very value expected
    // here.
    EXPECT_EQ(Preferences(m_dir / "data" / Preferences::kFileName).GetInt("sound", -1), 0);
}

TEST_F(PlatformSystem, OptionsReachTheServices) {
    Platform& platform = AddPlatform();
    EXPECT_FALSE(platform.Network().InternetReachable());
    // With no opener configured, an acceptable URL still counts as opened and is logged; the ftp
    // address below shows that the check runs all the same.
    EXPECT_TRUE(platform.OpenUrl("https://example.com/page"));
    EXPECT_TRUE(m_log.Contains(LogLevel::Info, "Open URL https://example.com/page (no opener in this run)"));
    EXPECT_FALSE(platform.OpenUrl("ftp://example.com"));
}

}  // namespace
}  // namespace engine
