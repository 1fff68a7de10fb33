#include "save/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game::FileIo {
namespace {

std::string Describe(const char* action, const std::filesystem::path& path, int error) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(error);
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

}  // namespace

std::filesystem::path TemporaryPath(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

std::optional<std::string> WriteTemporary(const std::filesystem::path& temporary,
                                          std::span<const std::uint8_t> bytes) {
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) return Describe("open", temporary, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Describe("write", temporary, errno);
        }
        written += std::size_t(n);
    }
    if (::fsync(file.Get()) != 0) return Describe("flush", temporary, errno);
    if (file.Close() != 0) return Describe("close", temporary, errno);
    return std::nullopt;
}

std::optional<std::string> ReplaceWithTemporary(const std::filesystem::path& temporary,
                                                const std::filesystem::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) return Describe("rename onto", target, errno);
    // The rename is done and the new file complete; flushing the folder only makes the rename durable, so a
    // folder that cannot be opened or flushed does not fail the write.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) ::fsync(directory.Get());
    return std::nullopt;
}

std::optional<std::string> WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = TemporaryPath(target);
    std::optional<std::string> error = WriteTemporary(temporary, bytes);
    if (!error) error = ReplaceWithTemporary(temporary, target);
    if (error) ::unlink(temporary.c_str());
    return error;
}

std::optional<std::vector<std::uint8_t>> ReadBounded(const std::filesystem::path& path, std::size_t maxBytes,
                                                     std::string& error) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        error = Describe("open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        error = Describe("stat", path, errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    // The size is only a hint for the first allocation: the file may change while it is read, so the limit is
    // also enforced on what is actually read.
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(std::size_t(info.st_size), maxBytes) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(file.Get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("read", path, errno);
            return std::nullopt;
        }
        if (n == 0) break;
        used += std::size_t(n);
    }
    if (used > maxBytes) {
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace game::FileIo
