/*
 * Builds the save paths and carries a record between the codec and the file. Saving creates the
 * folder, encodes and replaces the file, and a failure of the folder or file step ends in one text
 * for both the log and the caller. Loading reads a bounded number of bytes and decodes them; Load
 * is Read without the reason.
 */
#include "save/SaveDataFunctions.h"

#include "engine/log/Log.h"
#include "save/FileIo.h"
#include "save/SaveDataCodec.h"
#include "save/nrbf/Format.h"

#include <system_error>

namespace game {

SavePaths SaveDataFunctions::MakePaths(const std::filesystem::path& persistentDataFolder, std::string_view saveFileName) {
    SavePaths paths;
    paths.folderPath = persistentDataFolder;
    // Appended as text, so a name with a dot keeps it: "a.b" gives "a.b.dat".
    paths.filePath = persistentDataFolder / (std::string(saveFileName) + ".dat");
    return paths;
}

bool SaveDataFunctions::Save(const SaveData& saveData, const std::filesystem::path& folderPath,
                             const std::filesystem::path& filePath, std::string* failureText,
                             SaveDataEncoder* encoder) {
    std::error_code error;
    std::filesystem::create_directories(folderPath, error);
    std::optional<std::string> failure;
    // A folder that already exists is not an error here.
    if (error) {
        failure = "create folder " + folderPath.string() + ": " + error.message();
    } else {
        // Declared outside the call because the encoded bytes are made in the encoder's buffers,
        // which must last until the write is done.
        std::optional<SaveDataEncoder> ownEncoder;
        if (!encoder) encoder = &ownEncoder.emplace();
        failure = FileIo::WriteAtomically(filePath, encoder->Encode(saveData));
    }
    if (failure) {
        engine::Log::Error("Failed to write save data file! exception: {}", *failure);
        if (failureText) *failureText = *failure;
        return false;
    }
    return true;
}

std::optional<SaveData> SaveDataFunctions::Load(const std::filesystem::path& filePath) {
    nrbf::Result<SaveData> result = Read(filePath);
    if (!result) return std::nullopt;
    return std::move(result.Value());
}

nrbf::Result<SaveData> SaveDataFunctions::Read(const std::filesystem::path& filePath, bool* missing) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes =
        FileIo::ReadBounded(filePath, nrbf::kMaxStreamBytes, error, missing);
    if (!bytes) return nrbf::Error {0, error};
    return DecodeSaveData(*bytes);
}

}  // namespace game
