#pragma once
// Opens web pages in the user's browser through the desktop's opener program. Only http and https URLs are
// accepted, and the URL reaches the program as one argument of its own (fork and exec, no shell), so no part of
// it is ever interpreted as a command.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    static constexpr size_t kMaxUrlBytes = 2048;

    // `program` is looked up in PATH unless it holds a '/'; an empty program checks and logs only (headless).
    explicit UrlOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}

    // Why `url` is refused, or none if it may be opened: http:// or https:// (any case) with a host, at most
    // kMaxUrlBytes, printable ASCII without spaces (anything else must be percent-encoded).
    static std::optional<std::string> Refusal(std::string_view url);

    // True once the opener has been started (or, without a program, once the URL was accepted and logged).
    bool Open(std::string_view url);

    const std::string& Program() const { return m_program; }

private:
    std::string m_program;
};

}  // namespace engine
