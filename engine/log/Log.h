#pragma once
// The one log of the game: three levels, spdlog underneath, and a capture hook for tests.

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);

// Formats into a buffer on the stack, so a line of ordinary length takes nothing from the heap.
template <class... Args> void Format(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    fmt::basic_memory_buffer<char, 256> line;
    fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
    Write(level, std::string_view(line.data(), line.size()));
}
template <class... Args> void Info(fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Info, format, std::forward<Args>(args)...);
}
template <class... Args> void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Warning, format, std::forward<Args>(args)...);
}
template <class... Args> void Error(fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Error, format, std::forward<Args>(args)...);
}

// Lines below this level are not printed (captures still see them). Tests and tools raise it to keep quiet.
void SetPrintLevel(LogLevel level);
// Turns printing off entirely (captures still see every line).
void SetPrinting(bool enabled);
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string message;
};

// Records every line written while it lives; captures nest (the innermost and all outer ones see each line).
// Writing is safe from any thread; reading the lines is for the thread that owns the capture, once other
// threads have stopped writing.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    bool Contains(LogLevel level, std::string_view text) const;   // a line of that level containing text
    int Count(LogLevel level) const;
    void Clear() { m_lines.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> m_lines;
};

}  // namespace engine
