#include "engine/platform/DataFolder.h"

#include "engine/log/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {

namespace {
constexpr const char* kFolderName = "Tallowmere";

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

}  // namespace engine
