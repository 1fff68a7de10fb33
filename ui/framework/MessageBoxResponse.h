#pragma once
// The answers a message box offers, as a bit set: a response mask combines the ones shown.

#include <any>
#include <cstdint>
#include <functional>

namespace game {

class UIMessageBox;

enum class MessageBoxResponse : int32_t { None = 0, OK = 1, Cancel = 2, Yes = 4, No = 8 };

inline constexpr int kMessageBoxResponseCount = 4;   // buttons in the order OK, Cancel, Yes, No

// The button index of a single response (its bit), or -1 for none, a combination or an unknown bit.
constexpr int MessageBoxButtonIndex(MessageBoxResponse response) {
    for (int i = 0; i < kMessageBoxResponseCount; ++i) {
        if (static_cast<int32_t>(response) == (1 << i)) return i;
    }
    return -1;
}

// Every answer of a box goes to its opener's callback, with the box and the opener's own data.
using OnMessageBoxCallback = std::function<void(MessageBoxResponse response, UIMessageBox& messageBox, std::any& userData)>;

}  // namespace game
