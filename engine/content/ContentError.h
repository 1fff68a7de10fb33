#pragma once
// The one failure of content loading: which file, where in it (a JSON pointer) and what was expected.

#include <stdexcept>
#include <string>

namespace engine {

struct ContentError : std::runtime_error {
    ContentError(std::string file, std::string path, std::string what)
        : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + what),
          file(std::move(file)), path(std::move(path)), expected(std::move(what)) {}
    std::string file;
    std::string path;
    std::string expected;
};

}  // namespace engine
