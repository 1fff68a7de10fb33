#pragma once
// Whole-file reads with a size limit and atomic whole-file writes, for the small files the game keeps.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string error;   // for TooLarge and Failed
};

// Reads at most maxBytes; a larger file is TooLarge and nothing past the limit is read or allocated.
ReadResult ReadFileBounded(const std::filesystem::path& path, size_t maxBytes);

// Writes a temporary file beside `path`, flushes it to the disk, then renames it over `path`, so a crash leaves
// either the old file or the new one, never a mix. False, with an error logged, on failure (the old file stays).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
