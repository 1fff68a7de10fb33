#pragma once
// Where the save file lives, and writing and reading it whole.

#include "save/SaveData.h"
#include "save/nrbf/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SaveDataEncoder;

struct SavePaths {
    std::filesystem::path folderPath;
    std::filesystem::path filePath;
};

class SaveDataFunctions {
public:
    // The folder is the platform's persistent data folder, handed in by whoever knows it; the file is that
    // folder joined with `saveFileName` plus ".dat".
    static SavePaths MakePaths(const std::filesystem::path& persistentDataFolder, std::string_view saveFileName);

    // Writes the record, creating the folder if needed. The file is replaced atomically, so a failed or
    // interrupted write leaves the previous file as it was. On failure logs
    // "Failed to write save data file! exception: {what failed}" and returns false (`failure`, if given, is set
    // to what failed). `encoder`, if given, is the one whose buffers the bytes are made in.
    static bool Save(const SaveData& saveData, const std::filesystem::path& folderPath,
                     const std::filesystem::path& filePath, std::string* failure = nullptr,
                     SaveDataEncoder* encoder = nullptr);

    // The record in the file, or nothing when the file is missing, unreadable or malformed (no message).
    static std::optional<SaveData> Load(const std::filesystem::path& filePath);

    // Load, with the reason when it fails (file errors have offset 0); `missing` tells a file that is not there
    // from one that cannot be read.
    static nrbf::Result<SaveData> Read(const std::filesystem::path& filePath, bool* missing = nullptr);
};

}  // namespace game
