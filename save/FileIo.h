#pragma once
// The file input and output of the save file, in bytes, over the platform's careful file operations.
//
// A file is replaced so that a crash, a kill or a full disk at any moment leaves either the old file or the new
// one, never a mix: the bytes go to a temporary file beside the target (created exclusively, never through a
// link), are flushed to the disk, and the temporary file is then renamed over the target (an atomic step on the
// same file system), after which the folder is flushed too so the rename itself survives a power cut. Reading
// refuses at once anything that is not a regular file (a link, a folder, a FIFO, a device).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game::FileIo {

// The temporary file used for `target`: in the same folder, so the rename never crosses file systems.
std::filesystem::path TemporaryPath(const std::filesystem::path& target);

// Both steps below; on failure the temporary file is removed and the target is untouched. Returns what went
// wrong, or nothing on success.
std::optional<std::string> WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Step 1: writes, flushes and closes the temporary file (whatever was at its path is replaced, not followed).
std::optional<std::string> WriteTemporary(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes);

// Reads a whole file of at most `maxBytes` bytes; a larger file is an error, found without reading it all.
// `missing` tells a file that is not there from one that is there but cannot be read.
std::optional<std::vector<std::uint8_t>> ReadBounded(const std::filesystem::path& path, std::size_t maxBytes,
                                                     std::string& error, bool* missing = nullptr);

}  // namespace game::FileIo
