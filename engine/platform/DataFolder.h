#pragma once
// The folder where the game keeps what must survive a restart (preferences, the save, service logs):
// the --data-dir override if given, else $XDG_DATA_HOME/Tallowmere/, else ~/.local/share/Tallowmere/.
// Nothing is created until something is written (Ensure).

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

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

private:
    std::filesystem::path m_root;
};

}  // namespace engine
