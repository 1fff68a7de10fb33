/*
 * Works out where the game's data lives, creates that folder on demand and keeps a second game off
 * it. Ensure comes before Lock, since the lock file is opened inside the folder, and leftovers are
 * removed only while the lock is held. The descriptor inside the returned DataFolderLock carries
 * the lock, so the caller must keep that object for as long as it uses the folder.
 */
#include "engine/platform/DataFolder.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {

namespace {
constexpr const char* kFolderName = "Tallowmere";
constexpr const char* kLockFileName = ".lock";

// The strings that entry points to live in buffer, so the path is copied out on return. Empty when
// there is no entry or no home folder.
std::string HomeFromPasswordDatabase() {
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
    return found->pw_dir;
}
}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overridePath,
                                          const char* xdgDataHome, const char* home) {
    if (overridePath && !overridePath->empty()) return *overridePath;
    if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / kFolderName;
    std::string homeDir = home && home[0] ? std::string(home) : HomeFromPasswordDatabase();
    // With no home from either source the result is ./.local/share/Tallowmere, relative to the
    // working directory.
    if (homeDir.empty()) homeDir = ".";
    return std::filesystem::path(homeDir) / ".local" / "share" / kFolderName;
}

DataFolder DataFolder::FromEnvironment(const std::optional<std::filesystem::path>& overridePath) {
    return DataFolder(Resolve(overridePath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

bool DataFolder::Ensure() const {
    std::error_code error;
    std::filesystem::create_directories(m_root, error);
    if (error) {
        Log::Error("Cannot create the data folder {}: {}", m_root.string(), error.message());
        return false;
    }
    return true;
}

// A moved-from lock holds -1 and closes nothing.
DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);   // closing the only descriptor releases the lock
}

std::optional<DataFolderLock> DataFolder::Lock(std::string& error) const {
    const std::filesystem::path file = File(kLockFileName);
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock after the game exits.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // A lock of the open file, not of the process: it dies with the process, so a crash never leaves it stuck.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int cause = errno;
        ::close(fd);
        error = cause == EWOULDBLOCK ? "another game is already running on the data folder " + m_root.string()
                                     : "cannot lock " + file.string() + ": " + std::strerror(cause);
        return std::nullopt;
    }
    return DataFolderLock(fd);
}

void DataFolder::RemoveLeftoverTemporaries() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_root, error)) {
        // symlink_status looks at the entry itself: a link to a folder is unlinked, a real folder
        // is skipped.
        if (entry.path().extension() != ".tmp" || std::filesystem::is_directory(entry.symlink_status(error))) continue;
        if (::unlink(entry.path().c_str()) == 0) Log::Info("Removed {} left by an interrupted write", entry.path().string());
    }
}

}  // namespace engine
