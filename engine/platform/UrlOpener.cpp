/*
 * Checks a URL, finds the opener program and starts it as a detached process. Open goes through
 * these steps in order and stops with a logged warning at the first that fails, so nothing is
 * forked for a refused URL or a missing program. The caller waits only for a short-lived middle
 * process, not for the browser.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/log/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The program's full path, or "" if it is not an executable file on PATH.
std::string FindProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // Empty PATH parts are skipped, so "/usr/bin::/bin" tries two folders and never the
        // current one.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) return "";
        dirs.remove_prefix(colon + 1);
    }
}
}  // namespace

std::optional<std::string> UrlOpener::Refusal(std::string_view url) {
    if (url.empty()) return "empty URL";
    if (url.size() > kMaxUrlBytes) return "longer than " + std::to_string(kMaxUrlBytes) + " bytes";
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return "contains a space, control or non-ASCII byte";
    }
    size_t schemeEnd = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeEnd = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        return "only http and https URLs are opened";
    }
    if (schemeEnd == url.size() || url[schemeEnd] == '/' || url[schemeEnd] == '?' || url[schemeEnd] == '#') {
        return "no host";
    }
    return std::nullopt;
}

bool UrlOpener::Open(std::string_view url) {
    if (auto refusal = Refusal(url)) {
        Log::Warning("URL not opened: {}", *refusal);
        return false;
    }
    // Comes after the check, so a run without an opener still refuses the same URLs.
    if (m_program.empty()) {
        Log::Info("Open URL {} (no opener in this run)", url);
        return true;
    }
    const std::string program = FindProgram(m_program);
    if (program.empty()) {
        Log::Warning("URL not opened: {} not found", m_program);
        return false;
    }
    // Everything the children need is built before fork: between fork and exec only async-signal-safe calls.
    std::string argument(url);
    // The array points into `program` and `argument`, so both must stay alive and unchanged until
    // execv. The cast is needed because execv takes non-const pointers; it doesn't write through
    // them.
    char* argv[] = {const_cast<char*>(program.c_str()), argument.data(), nullptr};

    // Fork twice so the opener is adopted by init and never lingers as our zombie.
    const pid_t child = fork();
    if (child < 0) {
        Log::Warning("URL not opened: fork failed: {}", std::strerror(errno));
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            // A session of its own detaches the opener from the game's terminal, so a Ctrl+C there
            // doesn't reach it.
            setsid();
            execv(argv[0], argv);
            // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
            // from the game, which must not run a second time.
            _exit(127);
        }
        // The middle process ends at once, and its status tells the parent only whether the second
        // fork worked.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been collected.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Warning("URL not opened: could not start {}", program);
        return false;
    }
    Log::Info("Opened URL {}", url);
    return true;
}

}  // namespace engine
