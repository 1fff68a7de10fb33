#include "engine/platform/FileIO.h"

#include "engine/platform/PersistentStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string Describe(const char* action, const char* path, int error) {
    return std::string(action) + " " + path + ": " + std::strerror(error);
}

std::string Describe(const char* action, const std::filesystem::path& path, int error) {
    return Describe(action, path.c_str(), error);
}

// A path built on the stack: an atomic write in the middle of play (a save) takes nothing from the heap.
using PathText = std::array<char, PATH_MAX + 8>;

bool TemporaryNameOf(const std::filesystem::path& target, PathText& out) {
    const int length = std::snprintf(out.data(), out.size(), "%s.tmp", target.c_str());
    return length >= 0 && static_cast<size_t>(length) < out.size();
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now, so that a failing close (some file systems report write errors only here) is seen.
    int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void FlushFolderOf(const char* path) {
    PathText folder {};
    const char* slash = std::strrchr(path, '/');
    const size_t length = slash == nullptr ? 0 : slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length == 0) {
        folder[0] = '.';
    } else if (length < folder.size()) {
        std::memcpy(folder.data(), path, length);
    } else {
        return;
    }
    Descriptor directory(::open(folder.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) ::fsync(directory.Get());
}

void FlushFolderOf(const std::filesystem::path& path) { FlushFolderOf(path.c_str()); }

int CreateExclusive(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

std::optional<std::string> WriteTemporaryAt(const char* temporary, std::string_view bytes) {
    int fd = CreateExclusive(temporary);
    // What is there is a leftover or was planted: only its name is removed, never what a link points at.
    if (fd < 0 && errno == EEXIST && ::unlink(temporary) == 0) fd = CreateExclusive(temporary);
    Descriptor file(fd);
    if (file.Get() < 0) return Describe("create", temporary, errno);
    if (!WriteAll(file.Get(), bytes)) return Describe("write", temporary, errno);
    if (::fsync(file.Get()) != 0) return Describe("flush", temporary, errno);
    if (file.Close() != 0) return Describe("close", temporary, errno);
    return std::nullopt;
}

std::optional<std::string> ReplaceWithTemporaryAt(const char* temporary, const char* target) {
    if (::rename(temporary, target) != 0) return Describe("rename onto", target, errno);
    // The rename is done and the new file complete; flushing the folder only makes the rename durable, so a
    // folder that cannot be opened or flushed does not fail the write.
    FlushFolderOf(target);
    PersistDataFolder();
    return std::nullopt;
}

// No error past here is worth more than the rename itself: the kept copy is flushed when it can be opened.
void FlushKept(const std::filesystem::path& kept) {
    Descriptor file(::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() >= 0 && ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode)) ::fsync(file.Get());
    FlushFolderOf(kept);
}

}  // namespace

ReadResult ReadFileBounded(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    ReadFileBounded(path, maxBytes, result);
    return result;
}

void ReadFileBounded(const std::filesystem::path& path, size_t maxBytes, ReadResult& result) {
    result.status = ReadStatus::Failed;
    result.bytes.clear();
    result.error.clear();
    // Non-blocking so that opening a FIFO returns at once; without following, so a link is refused like a FIFO.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        const int error = errno;
        result.status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = error == ELOOP ? "a link, not a regular file" : std::strerror(error);
        return;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "not a regular file";
        return;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return;
    }
    // The size may change while reading: read up to one byte past the limit to notice growth. Kernel tables
    // report no size, so a kept buffer is used whole.
    result.bytes.resize(std::max(static_cast<size_t>(info.st_size) + 1, std::min(result.bytes.capacity(), maxBytes + 1)));
    size_t used = 0;
    while (used < result.bytes.size()) {
        const ssize_t n = ::read(file.Get(), result.bytes.data() + used, result.bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = std::strerror(errno);
            result.bytes.clear();
            return;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
        if (used == result.bytes.size() && used <= maxBytes) result.bytes.resize(std::min(used * 2, maxBytes + 1));
    }
    if (used > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        return;
    }
    result.bytes.resize(used);
    result.status = ReadStatus::Ok;
}

std::filesystem::path TemporaryPath(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

std::optional<std::string> WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes) {
    return WriteTemporaryAt(temporary.c_str(), bytes);
}

std::optional<std::string> ReplaceWithTemporary(const std::filesystem::path& temporary,
                                                const std::filesystem::path& target) {
    return ReplaceWithTemporaryAt(temporary.c_str(), target.c_str());
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    PathText temporary;
    if (!TemporaryNameOf(target, temporary)) return Describe("create", TemporaryPath(target), ENAMETOOLONG);
    std::optional<std::string> error = WriteTemporaryAt(temporary.data(), bytes);
    if (!error) error = ReplaceWithTemporaryAt(temporary.data(), target.c_str());
    if (error) ::unlink(temporary.data());
    return error;
}

std::filesystem::path KeptAsidePath(const std::filesystem::path& target, int number) {
    std::filesystem::path kept = target;
    kept += ".bad" + std::to_string(number);
    return kept;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& target, int keep, std::string& error) {
    keep = std::max(keep, 1);
    // The oldest copy goes first; a folder cannot be renamed over another, so it is removed rather than replaced.
    std::error_code ignored;
    std::filesystem::remove_all(KeptAsidePath(target, keep), ignored);
    for (int number = keep - 1; number >= 1; --number) {
        const std::filesystem::path from = KeptAsidePath(target, number);
        if (::rename(from.c_str(), KeptAsidePath(target, number + 1).c_str()) != 0 && errno != ENOENT) {
            // A copy that cannot be shifted stays; the newest then takes the first free number instead.
            break;
        }
    }
    for (int number = 1; number <= keep; ++number) {
        const std::filesystem::path kept = KeptAsidePath(target, number);
        struct stat info {};
        if (::lstat(kept.c_str(), &info) == 0) continue;
        if (::rename(target.c_str(), kept.c_str()) != 0) {
            error = Describe("rename", target, errno);
            return std::nullopt;
        }
        FlushKept(kept);
        return kept;
    }
    error = "rename " + target.string() + ": every kept copy's name is taken";
    return std::nullopt;
}

}  // namespace engine
