#include "engine/platform/FileIO.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
}  // namespace

ReadResult ReadFileBounded(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = ErrnoText();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return result;
    }
    // The size may change while reading: read up to one byte past the limit to notice growth.
    result.bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    while (used < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + used, result.bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = ErrnoText();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
        if (used == result.bytes.size() && used <= maxBytes) result.bytes.resize(std::min(used * 2, maxBytes + 1));
    }
    ::close(fd);
    if (used > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(used);
    result.status = ReadStatus::Ok;
    return result;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write {}: {}", temp.string(), ErrnoText());
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string writeError = written ? "" : ErrnoText();
    if (::close(fd) != 0 || !written) {
        Log::Error("Cannot write {}: {}", temp.string(), written ? ErrnoText() : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace {}: {}", path.string(), ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder: flush the folder too so it survives a power cut.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
