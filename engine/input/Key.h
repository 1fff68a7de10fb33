#pragma once
// The keys the game and its tools read: letters, digits, arrows, space, escape, enter and the function keys
// (the developer tools).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Escape, Enter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::F12) + 1;

// 'a'..'z' (either case), '0'..'9', ' ', '\r', '\n' and 27 (escape); none for anything else. Keyboard layers
// whose key codes are ASCII for these keys map through this.
std::optional<Key> KeyFromChar(char c);

// "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "Space", "Escape", "Enter", "F1".."F12".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
