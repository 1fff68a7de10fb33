/*
 * Checks that preferences survive a trip through their file, and that a failed save or a damaged
 * file doesn't cost the player the old data. The fixture gives a test its own temporary folder and
 * a log capture; tests change a Preferences object, save it, then open another one on the same
 * path to see what really reached the disk. Two parameterised suites feed in values that must be
 * refused and files that must be rejected, matching a piece of the logged message to prove the
 * right check fired. The last test covers the size-limited file read on its own.
 */
#include "engine/log/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/FileFaults.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        char pattern[] = "/tmp/tallowmere-prefs-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        m_dir = mkdtemp(pattern);
        // The "data" folder is not created here, so the first Save in a test has to make it.
        // WriteBytes creates it itself for tests that start from an existing file.
        m_file = m_dir / "data" / Preferences::kFileName;
    }
    ~PreferencesTest() override { std::filesystem::remove_all(m_dir); }

    std::string FileBytes() const {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteBytes(const std::string& bytes) const {
        std::filesystem::create_directories(m_file.parent_path());
        std::ofstream(m_file, std::ios::binary) << bytes;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_file;
    LogCapture m_log;
};

TEST_F(PreferencesTest, RoundTripsEveryTypeThroughTheFile) {
    // The text holds a newline, a NUL and "12:", which looks like the length prefix the format
    // puts before strings. It only survives if the reader goes by the stored length and not by
    // separators.
    static constexpr char kAwkward[] = "line\nbreak 12:colon\0nul end";
    // The explicit length keeps what follows the embedded NUL; the minus one drops the literal's
    // own terminator.
    const std::string awkward(kAwkward, sizeof(kAwkward) - 1);
    {
        Preferences prefs(m_file);
        EXPECT_EQ(prefs.Count(), 0u);
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest int can't
        // be spelled as one negated literal.
        prefs.SetInt("coins", -2147483647 - 1);
        prefs.SetInt("level", 12);
        prefs.SetFloat("music volume", 0.1f);
        // The smallest positive float. It is compared exactly after loading, so the text form must
        // carry enough digits to give back the same bits.
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetString("name", awkward);
        prefs.SetString("empty", "");
        prefs.SetInt("replaced", 1);
        // Setting a key again with another type replaces the entry: the eight Set calls leave the
        // seven keys counted below.
        prefs.SetString("replaced", "now a string");
        ASSERT_TRUE(prefs.Save());   // creates the missing folder
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Preferences prefs(m_file);
    EXPECT_EQ(prefs.Count(), 7u);
    EXPECT_EQ(prefs.GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(prefs.GetInt("level"), 12);
    EXPECT_EQ(prefs.GetFloat("music volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.GetString("name"), awkward);
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("replaced"), "now a string");
    EXPECT_EQ(prefs.GetInt("replaced", 5), 5) << "a key read as another type gives the fallback";
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    Preferences prefs(m_file);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.Save();
    prefs.DeleteKey("a");
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    prefs.Save();
    // The temporary object loads from disk, so this sees the saved file and not the state held in
    // prefs.
    EXPECT_FALSE(Preferences(m_file).HasKey("a"));
    EXPECT_TRUE(Preferences(m_file).HasKey("b"));
    prefs.DeleteAll();
    prefs.Save();
    EXPECT_EQ(Preferences(m_file).Count(), 0u);
}

TEST_F(PreferencesTest, LoadDropsUnsavedChanges) {
    Preferences prefs(m_file);
    prefs.SetInt("a", 1);
    prefs.Save();
    prefs.SetInt("a", 2);
    // Load replaces the 2 in memory with the 1 that was saved, and clears the unsaved mark along
    // with it.
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, SaveLeavesNoTemporaryFileBehind) {
    Preferences prefs(m_file);
    prefs.SetString("k", "v");
    ASSERT_TRUE(prefs.Save());
    // The second save runs with the target file already in place, so replacing a file is covered
    // as well as creating one.
    ASSERT_TRUE(prefs.Save());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_file.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string> {Preferences::kFileName});
}

// The folder put at the temporary path has a child, so it is not empty and can't simply be removed
// or renamed over. The save must then fail before it touches the real file, which still reads 1.
TEST_F(PreferencesTest, FailedSaveKeepsTheOldFile) {
    Preferences prefs(m_file);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // A directory where the temporary file would go makes the write fail.
    std::filesystem::create_directories(TemporaryPath(m_file) / "in-the-way");
    prefs.SetInt("a", 2);
    EXPECT_FALSE(prefs.Save());
    // The change stays marked as unsaved, so the caller can still tell that 2 has not reached the
    // disk.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Preferences not saved"));
    EXPECT_EQ(Preferences(m_file).GetInt("a"), 1);
}

// `set` makes one call that must be refused, and `error` is a piece of the message expected in the
// log.
struct RefusedCase {
    const char* name;
    std::function<void(Preferences&)> set;
    const char* error;
};

class PreferencesRefuse : public PreferencesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PreferencesRefuse, ValuesTheFileCouldNotHold) {
    Preferences prefs(m_file);
    GetParam().set(prefs);
    // A refused value must leave no trace: no entry, and no unsaved mark that would cause a
    // pointless save.
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, GetParam().error)) << GetParam().error;
}

// The size cases use a key of 257 bytes and a string of 65,537 bytes, one more than 64 KiB. The
// case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesRefuse, ::testing::Values(
    RefusedCase {"empty_key", [](auto& p) { p.SetInt("", 1); }, "key of 0 bytes"},
    RefusedCase {"long_key", [](auto& p) { p.SetInt(std::string(257, 'k'), 1); }, "key of 257 bytes"},
    RefusedCase {"nan", [](auto& p) { p.SetFloat("f", std::nanf("")); }, "not a finite number"},
    RefusedCase {"infinity", [](auto& p) { p.SetFloat("f", INFINITY); }, "not a finite number"},
    RefusedCase {"long_string", [](auto& p) { p.SetString("s", std::string(64 * 1024 + 1, 'x')); }, "is over"}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged files, each made from a good one. Every one must read as empty with exactly one warning.
struct DamageCase {
    const char* name;
    // Takes the text of a good file and returns the damaged text to write in its place.
    std::function<std::string(const std::string& good)> damage;
    const char* reason;
};

class PreferencesDamaged : public PreferencesTest, public ::testing::WithParamInterface<DamageCase> {};

// Holds one int, one float and one string. The damage cases search for exact pieces of this text,
// such as " 80\n" and "6:volume", so a change to a value here must be carried over to them.
std::string GoodFile() {
    PreferenceMap values;
    values["volume"] = int32_t {80};
    values["music level"] = 0.75f;
    values["name"] = std::string("Ahmed");
    return PreferencesFormat::Write(values);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // If the piece is missing this records a failure, and the replace below then throws
    // out_of_range because its position is npos. A case therefore can't go on with an undamaged
    // file.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST_P(PreferencesDamaged, ReadsAsEmptyWithOneWarningAndIsKeptAside) {
    const std::string damaged = GetParam().damage(GoodFile());
    WriteBytes(damaged);
    // The constructor does the loading, so the warning is already logged when the checks below
    // run.
    Preferences prefs(m_file);
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, GetParam().reason)) << GetParam().reason;
    // The next save must not replace the only copy of what the player had.
    prefs.SetInt("volume", 3);
    ASSERT_TRUE(prefs.Save());
    // The copy must match byte for byte; the 1 picks the first kept-aside name.
    EXPECT_EQ(testing::ReadText(KeptAsidePath(m_file, 1)), damaged);
}

// Changing 80 to 81 leaves a valid entry, so only the end line can reveal it. With 2147483648, one
// above the largest int, the entry itself is wrong, and its own error must be reported before the
// end line is judged. The garbage case passes a length of 17 to keep the bytes after its NULs.
INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesDamaged, ::testing::Values(
    DamageCase {"empty_file", [](auto&) { return std::string(); }, "bad first line"},
    DamageCase {"garbage", [](auto&) { return std::string("\x89PNG\r\n\x1a\n\0\0garbage", 17); }, "bad first line"},
    DamageCase {"other_version", [](auto& g) { return Replace(g, "preferences 1", "preferences 2"); }, "bad first line"},
    DamageCase {"truncated_mid_entry", [](auto& g) { return g.substr(0, g.find("Ahmed") + 2); }, "unexpected end"},
    DamageCase {"truncated_before_end_line", [](auto& g) { return g.substr(0, g.find("end ")); }, "truncated"},
    DamageCase {"truncated_in_end_line", [](auto& g) { return g.substr(0, g.size() - 3); }, "end line"},
    DamageCase {"value_changed", [](auto& g) { return Replace(g, " 80\n", " 81\n"); }, "end line"},
    DamageCase {"entry_removed", [](auto& g) { return Replace(g, "i 6:volume 80\n", ""); }, "end line"},
    DamageCase {"trailing_bytes", [](auto& g) { return g + "x"; }, "end line"},
    DamageCase {"length_past_end", [](auto& g) { return Replace(g, "5:Ahmed", "99:Ahmed"); }, "unexpected end"},
    DamageCase {"huge_length", [](auto& g) { return Replace(g, "5:Ahmed", "99999999:Ahmed"); }, "longer than"},
    DamageCase {"leading_zero_length", [](auto& g) { return Replace(g, "5:Ahmed", "05:Ahmed"); }, "length"},
    DamageCase {"int_overflow", [](auto& g) { return Replace(g, " 80\n", " 2147483648\n"); }, "32-bit integer"},
    DamageCase {"int_with_junk", [](auto& g) { return Replace(g, " 80\n", " 80x\n"); }, "32-bit integer"},
    DamageCase {"float_nan", [](auto& g) { return Replace(g, " 0.75\n", " nan\n"); }, "finite number"},
    DamageCase {"unknown_type", [](auto& g) { return Replace(g, "i 6:volume", "q 6:volume"); }, "unknown entry type"},
    DamageCase {"duplicate_key", [](auto& g) { return Replace(g, "6:volume", "4:name"); }, "key stored twice"},
    DamageCase {"crlf_lines", [](auto& g) { return Replace(g, " 80\n", " 80\r\n"); }, "32-bit integer"},
    DamageCase {"too_large", [](auto& g) { return g + std::string(PreferencesFormat::kMaxFileBytes, ' '); },
                "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // The file has to be written before the folder is frozen, since nothing can be added
    // afterwards.
    WriteBytes("damaged");
    testing::FrozenFolder frozen(m_file.parent_path());
    if (!frozen.Frozen()) GTEST_SKIP() << "this file system cannot freeze a folder";
    Preferences prefs(m_file);
    prefs.SetInt("volume", 3);
    // With no way to keep the damaged file aside, Save must refuse, even though that leaves the
    // new value unsaved.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "cannot be moved aside"));
    EXPECT_EQ(testing::ReadText(m_file), "damaged");
}

// A missing file is the normal state before the first save, so it must not be reported as damage.
TEST(PreferencesFormat, MissingFileIsEmptyWithoutWarning) {
    LogCapture log;
    Preferences prefs("/nonexistent-tallowmere/preferences.txt");
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(FileIO, BoundedReadStopsAtTheLimit) {
    char pattern[] = "/tmp/tallowmere-read-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    std::ofstream(dir / "ten") << "0123456789";
    // The limit is inclusive: ten bytes pass with a limit of 10 and are too large with 9.
    EXPECT_EQ(ReadFileBounded(dir / "ten", 10).bytes, "0123456789");
    EXPECT_EQ(ReadFileBounded(dir / "ten", 9).status, ReadStatus::TooLarge);
    EXPECT_EQ(ReadFileBounded(dir / "none", 9).status, ReadStatus::Missing);
    // A folder exists but can't be read as a file, so it must give Failed and not Missing.
    EXPECT_EQ(ReadFileBounded(dir, 9).status, ReadStatus::Failed);
    // Kernel files report a size of 0: the buffer must grow as it reads.
    const ReadResult status = ReadFileBounded("/proc/self/status", 1 << 20);
    EXPECT_EQ(status.status, ReadStatus::Ok);
    EXPECT_NE(status.bytes.find("VmRSS"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
