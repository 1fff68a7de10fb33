#pragma once
// Test helpers: files of the source tree, and byte streams written out by hand.
//
// Hand-written streams are text: pairs of hex digits (spaces anywhere), "quoted text" for its bytes as they are
// (a backslash takes the next character literally), and # comments to the end of the line.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf::fixtures {

// The repository root: TALLOWMERE_SOURCE_DIR when set (ctest sets it), else the one the tests were built from.
inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("TALLOWMERE_SOURCE_DIR")) return dir;
    return TALLOWMERE_SOURCE_DIR_DEFAULT;
}

// Real streams of the format's standard writer, with where each came from in SOURCES.md beside them.
inline std::filesystem::path VectorsDir() { return SourceDir() / "save" / "testdata" / "nrbf-vectors"; }

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    int pending = -1;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                bytes.push_back(std::uint8_t(text[i]));
            }
        } else if (digit(c) >= 0) {
            if (pending < 0) {
                pending = digit(c);
            } else {
                bytes.push_back(std::uint8_t(pending * 16 + digit(c)));
                pending = -1;
            }
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            throw std::invalid_argument(std::string("unexpected character in hex text: ") + c);
        }
    }
    if (pending >= 0) throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

}  // namespace nrbf::fixtures
