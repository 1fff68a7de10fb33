/*
 * Maps keys to and from characters and names, relying on the order of the enum throughout: letters
 * and digits by their offset from Key::A and Key::Digit0, names by their position in one table.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {
// Must stay in the order of Key. A missing entry would still compile, shifting the later names and
// leaving an empty one at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down", "Space", "Escape", "Enter",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
}  // namespace

std::optional<Key> KeyFromChar(char c) {
    // 'c' gives A + 2, which is Key::C.
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    switch (c) {
    case ' ': return Key::Space;
    case '\r':
    case '\n': return Key::Enter;
    case 27: return Key::Escape;
    default: return std::nullopt;
    }
}

std::string_view KeyName(Key key) { return kNames[static_cast<size_t>(key)]; }

// The match is exact and case-sensitive: "a" finds nothing.
std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
