#pragma once
// A cursor over the stream's bytes. Every read checks the bytes left first and fails with the offset of the
// field that did not fit, so no length taken from the stream is trusted before it is checked.

#include "save/nrbf/Result.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace nrbf {

// Values are copied straight between the stream and memory.
static_assert(std::endian::native == std::endian::little, "the format is little-endian");

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }

    std::uint8_t U8() { return Take(1, "a byte")[0]; }
    std::int32_t I32() {
        std::int32_t value;
        std::memcpy(&value, Take(4, "a 32-bit integer").data(), 4);
        return value;
    }
    // `size` bytes of a fixed-size value, as an unsigned number (little-endian).
    std::uint64_t Bits(std::size_t size, const char* what) {
        std::uint64_t value = 0;
        std::memcpy(&value, Take(size, what).data(), size);
        return value;
    }
    std::span<const std::uint8_t> Bytes(std::size_t size, const char* what) { return Take(size, what); }
    // The bytes read since `start`.
    std::span<const std::uint8_t> Since(std::size_t start) const { return m_bytes.subspan(start, m_offset - start); }

    // A length-prefixed string: a 7-bit variable-length byte count (1 to 5 bytes), then that many bytes of
    // UTF-8, checked.
    std::string String();

    // A 32-bit count that must be 0 or more.
    std::int32_t Count(const char* what);

private:
    std::span<const std::uint8_t> Take(std::size_t size, const char* what);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::span<const std::uint8_t> bytes);

}  // namespace nrbf
