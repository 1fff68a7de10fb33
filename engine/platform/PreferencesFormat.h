#pragma once
// The stored-preferences file. Text, one entry a line, every key and string length-prefixed so any bytes
// survive, and a last line that counts the entries and checksums everything before it, so a truncated or
// damaged file is noticed rather than half read:
//   tallowmere-preferences 1
//   i 6:volume 80
//   f 11:music level 0.75
//   s 4:name 5:Ahmed
//   end 3 1a2b3c4d
// Readers bound everything: file size, entry count, key and string lengths.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int32_t, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

namespace PreferencesFormat {
inline constexpr size_t kMaxFileBytes = 1 << 20;
inline constexpr size_t kMaxEntries = 4096;
inline constexpr size_t kMaxKeyBytes = 256;
inline constexpr size_t kMaxStringBytes = 64 * 1024;

std::string Write(const PreferenceMap& values);

struct ParseResult {
    PreferenceMap values;
    std::string error;   // empty when the file was read whole
};
// Either every entry or, on any fault, no entries and the reason.
ParseResult Parse(std::string_view bytes);
}  // namespace PreferencesFormat

}  // namespace engine
