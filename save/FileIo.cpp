/*
 * Passes the save file's bytes to the engine's file operations as text views and turns the
 * engine's read result into bytes or an error message.
 */
#include "save/FileIo.h"

#include "engine/platform/FileIO.h"

#include <string_view>

namespace game::FileIo {
namespace {

// A view of the same memory, not a copy, so the bytes must outlive its use.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::filesystem::path TemporaryPath(const std::filesystem::path& target) { return engine::TemporaryPath(target); }

std::optional<std::string> WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    return engine::WriteFileAtomically(target, AsText(bytes));
}

std::optional<std::string> WriteTemporary(const std::filesystem::path& temporary,
                                          std::span<const std::uint8_t> bytes) {
    return engine::WriteTemporary(temporary, AsText(bytes));
}

std::optional<std::vector<std::uint8_t>> ReadBounded(const std::filesystem::path& path, std::size_t maxBytes,
                                                     std::string& error, bool* missing) {
    const engine::ReadResult read = engine::ReadFileBounded(path, maxBytes);
    // Set before the status check, so a caller that asked for it gets an answer on success and on
    // every failure.
    if (missing) *missing = read.status == engine::ReadStatus::Missing;
    if (read.status != engine::ReadStatus::Ok) {
        // The text differs by case because a size error continues the sentence about the path.
        error = path.string() + (read.status == engine::ReadStatus::TooLarge ? " is " : ": ") + read.error;
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end());
}

}  // namespace game::FileIo
