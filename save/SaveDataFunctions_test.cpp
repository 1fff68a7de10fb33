/*
 * Runs saving and loading against real files in a temporary folder. Some tests go through Save and
 * Load, others put damaged or oversized bytes in place directly and expect either a repaired
 * default record or a whole one. The last group interrupts or blocks a write at different steps
 * and checks that the previous file still loads, or what is logged and cleaned up. The kill test
 * needs POSIX processes and signals.
 */
#include "save/SaveDataFunctions.h"

#include "engine/log/Log.h"
#include "save/FileIo.h"
#include "save/SaveDataCodec.h"
#include "save/SaveDataRepair.h"
#include "save/SaveDataSamples.h"
#include "save/nrbf/Format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A fresh data folder per test, removed afterwards.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "tallowmere-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The "data" folder is only named here, not created, so that the tests can see Save create
        // it.
        m_paths = SaveDataFunctions::MakePaths(m_root / "data", "Tallowmere");
        // The failing saves log errors on purpose. The setting outlasts the test, so TearDown
        // turns it back on.
        engine::Log::SetPrinting(false);
    }
    void TearDown() override {
        engine::Log::SetPrinting(true);
        fs::remove_all(m_root);
    }

    // Goes around Save, so that a test can store bytes the encoder would not write.
    void WriteRaw(const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(m_paths.folderPath);
        // Truncating matters when a test writes many streams to one path, as no tail of the
        // previous one may remain. The stream object dies at the end of the statement, which
        // flushes and closes the file before it is loaded.
        std::ofstream(m_paths.filePath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path m_root;
    SavePaths m_paths;
};

// A mid-game record: a few of everything, small enough to damage at every byte.
SaveData MidGame() {
    SaveData d;
    d.m_numCompletedLevels = 3;
    d.m_lootTypeCounts = List<int> {40, 12, 310, 1};
    // The null entries here and in the lists below put null records among the bytes that the
    // damage tests cut and flip.
    d.m_constructions = List<std::optional<ConstructionSaveData>> {
        ConstructionSaveData {"bridge-01", List<int> {10, 4}, 1}, std::nullopt};
    d.m_lootMiners = List<std::optional<LootMinerSaveData>> {LootMinerSaveData {"miner-01", 2, 17}};
    d.m_buildings = List<std::optional<BuildingSaveData>> {BuildingSaveData {"hall-01", 3}};
    d.m_buffs = List<std::optional<BuffData>> {std::nullopt, BuffData {0.5f, 9.f}, std::nullopt, std::nullopt};
    d.m_equippedSkins = List<int> {1, 3};
    d.m_pets = List<std::optional<PetSaveData>> {PetSaveData {"cat", PetSaveState::Equipped},
                                                 PetSaveData {"owl", PetSaveState::Unlocked}};
    d.m_skinPopupsSeen = List<std::optional<std::string>> {"King", std::nullopt};
    return d;
}

const SaveRepairInputs kInputs {10, 4, {0, 2}, 10};

// Takes its argument by value, so the caller's record stays as it was. It gives the expected
// result of a load followed by the repair.
SaveData Repaired(SaveData data) {
    RepairSaveData(data, kInputs);
    return data;
}

TEST(SaveDataFunctions, MakePathsJoinsTheFolderAndTheFileName) {
    const SavePaths paths = SaveDataFunctions::MakePaths("/home/p/.local/share/Tallowmere", "Tallowmere");
    EXPECT_EQ(paths.folderPath, fs::path("/home/p/.local/share/Tallowmere"));
    EXPECT_EQ(paths.filePath, fs::path("/home/p/.local/share/Tallowmere/Tallowmere.dat"));
}

TEST_F(SaveFolder, SaveCreatesTheFolderAndLoadReadsTheRecordBack) {
    const SaveData large = MakeLargeSaveData();
    ASSERT_TRUE(SaveDataFunctions::Save(large, m_paths.folderPath, m_paths.filePath));
    EXPECT_EQ(SaveDataFunctions::Load(m_paths.filePath), large);
    // The temporary file has been renamed onto the real one, so nothing is left beside it.
    EXPECT_FALSE(fs::exists(FileIo::TemporaryPath(m_paths.filePath)));
}

TEST_F(SaveFolder, MissingFileIsANewInstall) {
    EXPECT_EQ(SaveDataFunctions::Load(m_paths.filePath), std::nullopt);
    // Load only reports that there is no record; this call turns that into a default record with
    // the repairs applied.
    const LoadedSaveData loaded = LoadAndRepairSaveData(m_paths.filePath, kInputs);
    EXPECT_TRUE(loaded.isNewInstall);
    EXPECT_EQ(loaded.data, Repaired(SaveData {}));
}

TEST_F(SaveFolder, LoadDiscardsTheStoredLevelIndices) {
    SaveData stored = MidGame();
    // Save stores these as they are. It is the repair after loading that sets both to 0, while the
    // completed level count of 3 comes through.
    stored.m_levelIndex = 6;
    stored.m_lastPeacefulLevelIndex = 5;
    ASSERT_TRUE(SaveDataFunctions::Save(stored, m_paths.folderPath, m_paths.filePath));
    const LoadedSaveData loaded = LoadAndRepairSaveData(m_paths.filePath, kInputs);
    EXPECT_FALSE(loaded.isNewInstall);
    EXPECT_EQ(loaded.data.m_levelIndex, 0);
    EXPECT_EQ(loaded.data.m_lastPeacefulLevelIndex, 0);
    EXPECT_EQ(loaded.data.m_numCompletedLevels, 3);
}

TEST_F(SaveFolder, FileLongerThanItsStreamLoads) {
    // As left by a writer that does not truncate: a shorter stream over the tail of a longer one.
    const std::vector<std::uint8_t> longer = EncodeSaveData(MakeLargeSaveData());
    std::vector<std::uint8_t> bytes = EncodeSaveData(MidGame());
    ASSERT_LT(bytes.size(), longer.size());
    // Adds the longer stream from the offset where the shorter one ends, so the file has the
    // longer one's size. The decoder has to stop at the stream's own end and ignore the rest.
    bytes.insert(bytes.end(), longer.begin() + std::ptrdiff_t(bytes.size()), longer.end());
    WriteRaw(bytes);
    EXPECT_EQ(SaveDataFunctions::Load(m_paths.filePath), MidGame());
}

TEST_F(SaveFolder, FileOverSixteenMebibytesIsNotRead) {
    std::vector<std::uint8_t> bytes = EncodeSaveData(MidGame());
    // One byte over the limit of 16 * 1024 * 1024 = 16777216. The stream in front is complete, and
    // bytes after its end are accepted, as the test above shows, so only the size can cause the
    // refusal.
    bytes.resize(nrbf::kMaxStreamBytes + 1);
    WriteRaw(bytes);
    nrbf::Result<SaveData> read = SaveDataFunctions::Read(m_paths.filePath);
    ASSERT_FALSE(read);
    EXPECT_THAT(read.GetError().message, HasSubstr("is larger than 16777216 bytes"));
    EXPECT_TRUE(LoadAndRepairSaveData(m_paths.filePath, kInputs).isNewInstall);
}

TEST_F(SaveFolder, EveryTruncationLoadsAsANewInstall) {
    const std::vector<std::uint8_t> bytes = EncodeSaveData(MidGame());
    const SaveData fresh = Repaired(SaveData {});
    // Starts with an empty file and stops one byte short of the whole stream, which would load.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        WriteRaw({bytes.begin(), bytes.begin() + std::ptrdiff_t(length)});
        const LoadedSaveData loaded = LoadAndRepairSaveData(m_paths.filePath, kInputs);
        ASSERT_TRUE(loaded.isNewInstall) << "cut at " << length;
        ASSERT_EQ(loaded.data, fresh) << "cut at " << length;
    }
}

TEST_F(SaveFolder, EveryFlippedByteLoadsAsANewInstallOrAsAWholeRecord) {
    const std::vector<std::uint8_t> bytes = EncodeSaveData(MidGame());
    const SaveData fresh = Repaired(SaveData {});
    int refused = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // 0x01 changes a byte by the least possible and 0xff inverts it, which gives two damaged
        // files for each byte of the stream.
        for (std::uint8_t mask : {0x01, 0xff}) {
            std::vector<std::uint8_t> damaged = bytes;
            damaged[at] ^= mask;
            WriteRaw(damaged);
            const LoadedSaveData loaded = LoadAndRepairSaveData(m_paths.filePath, kInputs);
            if (loaded.isNewInstall) {
                ++refused;
                // A refused file must leave nothing behind in the result: it equals a new install,
                // not a half-read record.
                ASSERT_EQ(loaded.data, fresh) << "byte " << at << " ^ " << int(mask);
            } else {
                // A flip the format cannot see (a number, a letter of a string) gives a record that writes and
                // reads like any other.
                ASSERT_TRUE(DecodeSaveData(EncodeSaveData(loaded.data))) << "byte " << at << " ^ " << int(mask);
            }
        }
    }
    // There are two tries per byte, so this asks for more than half of them to be refused.
    EXPECT_GT(refused, int(bytes.size()));   // most damage is caught
}

TEST_F(SaveFolder, WriteStoppedBeforeTheRenameLeavesThePreviousFileLoadable) {
    ASSERT_TRUE(SaveDataFunctions::Save(MidGame(), m_paths.folderPath, m_paths.filePath));
    // The process dies after writing the temporary file (complete or not) and before renaming it.
    const std::vector<std::uint8_t> next = EncodeSaveData(MakeLargeSaveData());
    // Half of the next stream is written to the temporary path and never renamed, which is the
    // state a crash would leave.
    ASSERT_EQ(FileIo::WriteTemporary(FileIo::TemporaryPath(m_paths.filePath), std::span(next).first(next.size() / 2)),
              std::nullopt);
    // Load looks only at the real path, so the unfinished neighbour has no effect.
    EXPECT_EQ(SaveDataFunctions::Load(m_paths.filePath), MidGame());
    // The next run saves over the leftover temporary file.
    ASSERT_TRUE(SaveDataFunctions::Save(MakeLargeSaveData(), m_paths.folderPath, m_paths.filePath));
    EXPECT_EQ(SaveDataFunctions::Load(m_paths.filePath), MakeLargeSaveData());
    EXPECT_FALSE(fs::exists(FileIo::TemporaryPath(m_paths.filePath)));
}

TEST_F(SaveFolder, KilledWriterLeavesTheLastCompleteSave) {
    SaveData first = MakeLargeSaveData();
    SaveData second = MakeLargeSaveData();
    second.m_playerLevel = 42;
    // There must be a complete file before the first round, because a child may be killed before
    // it has finished a single write.
    ASSERT_TRUE(SaveDataFunctions::Save(first, m_paths.folderPath, m_paths.filePath));
    // Encoded up front, so the writer spends its time in the file steps that a kill must not break.
    const std::vector<std::uint8_t> firstBytes = EncodeSaveData(first);
    const std::vector<std::uint8_t> secondBytes = EncodeSaveData(second);
    int killedWhileWriting = 0;
    // The delay grows from 1.0 ms in round 0 to 8.7 ms in round 11, so the kills fall at different
    // points of the write cycle.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must not leave this loop, or it would go on running the tests as a second
            // process. Only the kill ends it.
            for (;;) {
                FileIo::WriteAtomically(m_paths.filePath, secondBytes);
                FileIo::WriteAtomically(m_paths.filePath, firstBytes);
            }
        }
        ::usleep(useconds_t(1000 + round * 700));
        ::kill(child, SIGKILL);
        // The child is waited for before the files are looked at, so that no writer is still
        // changing them.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child was ended by a signal and did not exit by itself.
        ASSERT_TRUE(WIFSIGNALED(status));
        // The bool adds 0 or 1. A leftover file is no failure, since the next write reuses its
        // path.
        killedWhileWriting += fs::exists(FileIo::TemporaryPath(m_paths.filePath));
        const std::optional<SaveData> loaded = SaveDataFunctions::Load(m_paths.filePath);
        ASSERT_TRUE(loaded.has_value()) << "round " << round;
        // Either record will do, as the kill may come before or after a rename. What may not
        // appear is a mixture or a part of one.
        EXPECT_TRUE(*loaded == first || *loaded == second) << "round " << round;
    }
    // The writer does nothing but write, so most kills land between creating and renaming the temporary file.
    EXPECT_GT(killedWhileWriting, 0);
}

TEST_F(SaveFolder, FailedWriteIsLoggedAndKeepsThePreviousFile) {
    ASSERT_TRUE(SaveDataFunctions::Save(MidGame(), m_paths.folderPath, m_paths.filePath));
    // Where the temporary file should go there is a folder, so it cannot be created.
    fs::create_directories(FileIo::TemporaryPath(m_paths.filePath) / "in-the-way");
    // Created after the first, successful save, so it holds only what the failing one logs. The
    // next check expects exactly one line.
    engine::LogCapture log;
    EXPECT_FALSE(SaveDataFunctions::Save(MakeLargeSaveData(), m_paths.folderPath, m_paths.filePath));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_THAT(log.Lines()[0].message, HasSubstr("Failed to write save data file! exception: create "));
    // The system's own reason must reach the log, along with the path that was blocked.
    EXPECT_THAT(log.Lines()[0].message, HasSubstr("Tallowmere.dat.tmp: Is a directory"));
    EXPECT_EQ(SaveDataFunctions::Load(m_paths.filePath), MidGame());
}

TEST_F(SaveFolder, FolderThatCannotBeCreatedFailsTheWrite) {
    // A plain file stands where a parent folder is needed, so creating the folder fails and Save
    // reports that before it encodes anything.
    std::ofstream(m_root / "file").put('x');
    const SavePaths paths = SaveDataFunctions::MakePaths(m_root / "file" / "data", "Tallowmere");
    engine::LogCapture log;
    EXPECT_FALSE(SaveDataFunctions::Save(MidGame(), paths.folderPath, paths.filePath));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to write save data file! exception: create folder"));
}

TEST_F(SaveFolder, RenameOntoAFolderFailsAndCleansUp) {
    // A folder with something in it sits at the save path itself. The temporary file can therefore
    // be written, and the failure comes only at the rename.
    fs::create_directories(m_paths.filePath / "in-the-way");
    engine::LogCapture log;
    EXPECT_FALSE(SaveDataFunctions::Save(MidGame(), m_paths.folderPath, m_paths.filePath));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to write save data file! exception: rename onto"));
    // Unlike the crash case, the process is still running, so it has to remove its temporary file
    // after the failed rename.
    EXPECT_FALSE(fs::exists(FileIo::TemporaryPath(m_paths.filePath)));
}

}  // namespace
}  // namespace game
