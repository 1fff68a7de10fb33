#pragma once
// UTF-8 to code points. Text comes from content and save files, so malformed input (stray continuation bytes,
// overlong forms, surrogates, truncated sequences) decodes to U+FFFD per bad byte instead of failing.

#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
