#include "engine/platform/FileIO.h"
#include "engine/testing/FileFaults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace engine {
namespace {

using testing::FrozenFolder;
using testing::ReadText;
using testing::TemporaryFolder;
using testing::WriteText;

// What may sit at the path of a file the game reads. None of them is read, none blocks, and each one moves aside
// whole (a link as a link, not its target).
struct EntryCase {
    const char* name;
    std::function<void(const std::filesystem::path& at, const TemporaryFolder& folder)> make;
    mode_t kind;
};

class NotARegularFile : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NotARegularFile, IsRefusedAtOnceAndMovesAside) {
    TemporaryFolder folder;
    const std::filesystem::path at = folder / "game.dat";
    WriteText(folder / "elsewhere", "someone else's bytes");
    GetParam().make(at, folder);

    const ReadResult read = ReadFileBounded(at, 1 << 20);
    EXPECT_EQ(read.status, ReadStatus::Failed);
    EXPECT_TRUE(read.bytes.empty());

    std::string error;
    const auto kept = KeepAside(at, 3, error);
    ASSERT_TRUE(kept) << error;
    struct stat info {};
    ASSERT_EQ(::lstat(kept->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, GetParam().kind);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at)));
    EXPECT_EQ(ReadText(folder / "elsewhere"), "someone else's bytes");
}

INSTANTIATE_TEST_SUITE_P(FileIO, NotARegularFile, ::testing::Values(
    EntryCase {"folder", [](auto& at, auto&) { std::filesystem::create_directories(at / "inside"); }, S_IFDIR},
    EntryCase {"link_to_a_file", [](auto& at, auto& f) { std::filesystem::create_symlink(f / "elsewhere", at); },
               S_IFLNK},
    EntryCase {"dangling_link", [](auto& at, auto& f) { std::filesystem::create_symlink(f / "gone", at); }, S_IFLNK},
    EntryCase {"fifo", [](auto& at, auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, S_IFIFO},
    EntryCase {"link_to_a_device", [](auto& at, auto&) { std::filesystem::create_symlink("/dev/zero", at); },
               S_IFLNK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileIO, ADeviceIsRefusedWithoutReading) {
    const ReadResult read = ReadFileBounded("/dev/zero", 16);
    EXPECT_EQ(read.status, ReadStatus::Failed);
    EXPECT_EQ(read.error, "not a regular file");
}

// Whatever sits at the temporary path (a leftover, or a link planted to redirect the write) is replaced, and
// what a link points at is never written.
TEST(FileIO, AtomicWriteNeverFollowsWhatSitsAtTheTemporaryPath) {
    TemporaryFolder folder;
    const std::filesystem::path target = folder / "game.dat";
    WriteText(folder / "victim", "precious");
    std::filesystem::create_symlink(folder / "victim", TemporaryPath(target));
    ASSERT_EQ(WriteFileAtomically(target, "new bytes"), std::nullopt);
    EXPECT_EQ(ReadText(target), "new bytes");
    EXPECT_EQ(ReadText(folder / "victim"), "precious");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(TemporaryPath(target))));

    WriteText(TemporaryPath(target), "half a leftover");
    ASSERT_EQ(WriteFileAtomically(target, "newer"), std::nullopt);
    EXPECT_EQ(ReadText(target), "newer");
}

TEST(FileIO, AtomicWriteFailsCleanlyWhenAFolderIsInTheWay) {
    TemporaryFolder folder;
    const std::filesystem::path target = folder / "game.dat";
    WriteText(target, "old");
    std::filesystem::create_directories(TemporaryPath(target) / "in-the-way");
    const auto error = WriteFileAtomically(target, "new");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("create"), std::string::npos) << *error;
    EXPECT_EQ(ReadText(target), "old");
}

// Four damaged files in a row with room for three: the newest is .bad1, the first one is dropped.
TEST(FileIO, KeepAsideKeepsTheNewestCopiesAndDropsTheOldest) {
    TemporaryFolder folder;
    const std::filesystem::path target = folder / "game.dat";
    for (const char* bytes : {"first", "second", "third"}) {
        WriteText(target, bytes);
        std::string error;
        ASSERT_TRUE(KeepAside(target, 3, error)) << error;
    }
    // A folder among the copies must be dropped as well as a file.
    std::filesystem::create_directories(target / "sub");
    std::string error;
    ASSERT_EQ(KeepAside(target, 3, error), KeptAsidePath(target, 1)) << error;
    WriteText(target, "fifth");
    ASSERT_EQ(KeepAside(target, 3, error), KeptAsidePath(target, 1)) << error;

    EXPECT_EQ(ReadText(KeptAsidePath(target, 1)), "fifth");
    EXPECT_TRUE(std::filesystem::is_directory(KeptAsidePath(target, 2)));
    EXPECT_EQ(ReadText(KeptAsidePath(target, 3)), "third");
    EXPECT_FALSE(std::filesystem::exists(KeptAsidePath(target, 4)));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(FileIO, KeepAsideReportsAFileThatCannotBeMoved) {
    TemporaryFolder folder;
    const std::filesystem::path target = folder / "game.dat";
    WriteText(target, "damaged");
    FrozenFolder frozen(folder.Path());
    if (!frozen.Frozen()) GTEST_SKIP() << "this file system cannot freeze a folder";
    std::string error;
    EXPECT_EQ(KeepAside(target, 3, error), std::nullopt);
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(ReadText(target), "damaged");
}

}  // namespace
}  // namespace engine
