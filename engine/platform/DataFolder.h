#pragma once
// The folder where the game keeps what must survive a restart (preferences, the save, service logs):
// the --data-dir override if given, else $XDG_DATA_HOME/Tallowmere/, else ~/.local/share/Tallowmere/.
// Nothing is created until something is written (Ensure).

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// This process's hold on a data folder, released when destroyed (or when the process dies, however it dies).
class DataFolderLock {
public:
    explicit DataFolderLock(int fd) : m_fd(fd) {}
    DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    DataFolderLock(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int m_fd;
};

class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root) : m_root(std::move(root)) {}

    // Resolves the folder from the environment. A relative or empty XDG_DATA_HOME is ignored, as the XDG rules
    // ask; without HOME the password database names the home folder.
    static DataFolder FromEnvironment(const std::optional<std::filesystem::path>& overridePath = std::nullopt);
    // The same resolution with the variables given (nullptr = unset), so it can be checked without touching
    // the process environment.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath,
                                         const char* xdgDataHome, const char* home);

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path File(const std::string& name) const { return m_root / name; }

    // Creates the folder (and its parents) if missing; false, with an error logged, if it cannot.
    bool Ensure() const;

    // Takes the folder for this process, so a second game on the same folder is refused rather than left to
    // race this one's writes. Nothing, with `error` saying why, when another process holds it or the lock file
    // cannot be opened. The folder must exist.
    std::optional<DataFolderLock> Lock(std::string& error) const;
    // Removes the temporary files a killed run left behind ("<name>.tmp"). Only while holding the lock: then
    // no other game is writing one.
    void RemoveLeftoverTemporaries() const;

private:
    std::filesystem::path m_root;
};

}  // namespace engine
