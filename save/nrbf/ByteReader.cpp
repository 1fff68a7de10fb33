/*
 * Implements the checked reads of the cursor. Fixed-size and variable-size reads alike go through
 * Take, which moves the offset only once the bytes are known to be there.
 */
#include "save/nrbf/ByteReader.h"

namespace nrbf {

std::span<const std::uint8_t> ByteReader::Take(std::size_t size, const char* what) {
    // Compares with the bytes left instead of adding size to the offset, a sum that could wrap for
    // a huge size.
    if (size > Remaining()) {
        Fail(m_offset, std::string("stream ends inside ") + what + " (" + std::to_string(size) + " bytes needed, " +
                           std::to_string(Remaining()) + " left)");
    }
    // The result is a view into the stream's bytes, not a copy, so it is valid only while they
    // are.
    std::span<const std::uint8_t> taken = m_bytes.subspan(m_offset, size);
    m_offset += size;
    return taken;
}

std::string ByteReader::String() {
    const std::size_t start = m_offset;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t byte = U8();
        // Four bytes give 28 bits, so the fifth may add only three. A value up to 7 also has no
        // continuation bit, which ends the loop here at the latest.
        if (i == 4 && byte > 0x07) Fail(start, "string length does not fit in 31 bits");
        // Low groups come first: AC 02 gives 0x2c + (2 << 7) = 300.
        length |= std::uint32_t(byte & 0x7f) << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    std::span<const std::uint8_t> text = Take(length, "a string");
    if (!IsValidUtf8(text)) Fail(start, "string is not valid UTF-8");
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::int32_t ByteReader::Count(const char* what) {
    // Kept before the read moves the offset, so the error points at the count itself.
    const std::size_t start = m_offset;
    const std::int32_t value = I32();
    if (value < 0) Fail(start, std::string(what) + " is negative (" + std::to_string(value) + ")");
    return value;
}

bool IsValidUtf8(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t code;
        std::uint32_t minimum;
        if ((lead & 0xe0) == 0xc0) {
            extra = 1, code = lead & 0x1f, minimum = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, code = lead & 0x0f, minimum = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all be left; i is below the size, so the
        // subtraction cannot wrap.
        if (bytes.size() - i <= std::size_t(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const std::uint8_t next = bytes[i + k];
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, while C3 A9 gives
        // 0xE9 and passes.
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace nrbf
