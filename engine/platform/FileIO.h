#pragma once
// Whole-file reads with a size limit, atomic whole-file writes and keeping unreadable files aside, for the small
// files the game keeps (the save, the preferences).
//
// Nothing here follows a symbolic link or waits on a FIFO or a device: a path that is not a regular file is
// refused at once, so a file planted in the data folder can neither hang the game nor redirect a write.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string error;   // for TooLarge and Failed
};

// Reads at most maxBytes; a larger file is TooLarge and nothing past the limit is read or allocated. A link, a
// folder, a FIFO or a device is Failed ("not a regular file"), found without blocking.
ReadResult ReadFileBounded(const std::filesystem::path& path, size_t maxBytes);
// The same into `result`, keeping the capacity of its buffer: a file read again and again (a kernel table polled
// while playing) allocates only while it grows.
void ReadFileBounded(const std::filesystem::path& path, size_t maxBytes, ReadResult& result);

// The temporary file used for `target`: in the same folder, so the rename never crosses file systems.
std::filesystem::path TemporaryPath(const std::filesystem::path& target);

// Both steps below; on failure the temporary file is removed and the target is untouched. The error, or nothing.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Step 1: creates the temporary file exclusively (an entry already there, a planted link included, is unlinked
// and the creation tried once more, so its target is never written), writes, flushes and closes it.
std::optional<std::string> WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes);
// Step 2: renames the temporary file over the target and flushes the folder.
std::optional<std::string> ReplaceWithTemporary(const std::filesystem::path& temporary,
                                                const std::filesystem::path& target);

// Moves an unreadable `target` (of any kind: file, folder, link, FIFO) out of the way by renaming it to
// "<target>.bad1", after shifting earlier copies up one number and dropping the one that would pass `keep`.
// A rename needs neither read access nor free space. The folder is flushed so the move survives a power cut.
// The kept path, or nothing with `error` set when the target could not be moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& target, int keep, std::string& error);
std::filesystem::path KeptAsidePath(const std::filesystem::path& target, int number);

}  // namespace engine
