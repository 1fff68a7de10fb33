#pragma once
// Test helpers for file faults: a temporary folder removed afterwards, and a folder in which nothing can be
// created, renamed or removed, even by root (who ignores permission bits: the immutable flag binds root too).

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

class TemporaryFolder {
public:
    TemporaryFolder() {
        char pattern[] = "/tmp/tallowmere-files-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteText(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Freezes a folder for its lifetime. Frozen() is false where the file system cannot do it (the test then skips).
class FrozenFolder {
public:
    explicit FrozenFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
        ::chmod(m_folder.c_str(), 0555);
        if (::geteuid() != 0) {
            m_frozen = true;
            return;
        }
        m_frozen = SetImmutable(true);
    }
    ~FrozenFolder() {
        if (::geteuid() == 0) SetImmutable(false);
        ::chmod(m_folder.c_str(), 0755);
    }
    FrozenFolder(const FrozenFolder&) = delete;
    FrozenFolder& operator=(const FrozenFolder&) = delete;

    bool Frozen() const { return m_frozen; }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::filesystem::path m_folder;
    bool m_frozen = false;
};

}  // namespace engine::testing
