#pragma once
// std::from_chars for every number type. The web toolchain's C++ library parses only integers with it; there
// floating-point text goes through strtod on a bounded copy, held to from_chars' rules: no leading space, no '+',
// no hexadecimal, and the result says where the number ended.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace engine {

// The floating-point parse used where the library has none; any platform can run it.
template <class T> std::from_chars_result FromCharsByStrtod(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    constexpr size_t kLongest = 128;   // longer than any number the game writes or reads
    size_t length = static_cast<size_t>(last - first);
    const char* digits = first + (length > 0 && *first == '-' ? 1 : 0);
    // from_chars reads "0x10" as a 0 followed by other text; strtod would read it as hexadecimal.
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        length = static_cast<size_t>(digits + 1 - first);
    }
    const bool space = length > 0 && (*first == ' ' || (*first >= '\t' && *first <= '\r'));
    if (length == 0 || length >= kLongest || *first == '+' || space) return {first, std::errc::invalid_argument};
    char copy[kLongest];
    std::memcpy(copy, first, length);
    copy[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const long double parsed = std::strtold(copy, &end);
    if (end == copy) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - copy);
    if (errno == ERANGE || (std::isfinite(parsed) && std::fabs(parsed) > std::numeric_limits<T>::max())) {
        return {stop, std::errc::result_out_of_range};
    }
    value = static_cast<T>(parsed);
    return {stop, std::errc()};
}

template <class T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) return FromCharsByStrtod(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

}  // namespace engine
