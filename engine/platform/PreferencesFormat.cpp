/*
 * Turns a preference map into checksummed text and back. Write emits the header, then the entries
 * in key order, then an end line computed from all the text before it. Parse checks size and
 * header, then walks the entries with a Reader whose first error sticks, so several steps can run
 * in a row before the error is checked. Only a matching end line leads to success; other ways out
 * clear the values and return a reason.
 */
#include "engine/platform/PreferencesFormat.h"

#include "engine/app/FromChars.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine::PreferencesFormat {

namespace {
constexpr std::string_view kHeader = "tallowmere-preferences 1\n";

// Unsigned arithmetic wraps by definition, and reading through unsigned char keeps bytes above 127
// from being sign-extended, so the sum is the same on every platform.
uint32_t Fnv1a(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    return hash;
}

void AppendCounted(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// A cursor over the file that fails (and stays failed) on the first thing it does not expect.
class Reader {
public:
    // firstLine is the number of the line where `bytes` begins; Parse passes 2 because the header
    // has been cut off.
    Reader(std::string_view bytes, size_t firstLine) : m_rest(bytes), m_line(firstLine) {}

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    bool AtEnd() const { return m_rest.empty(); }
    size_t Line() const { return m_line; }
    std::string_view Rest() const { return m_rest; }

    void Fail(std::string message) {
        // Only the first message is stored, since later failures are usually consequences of it.
        if (m_error.empty()) m_error = fmt::format("line {}: {}", m_line, message);
    }
    void Expect(char c) {
        if (Failed()) return;
        if (m_rest.empty() || m_rest.front() != c) {
            Fail(c == '\n' ? "expected the end of the line" : fmt::format("expected '{}'", c));
            return;
        }
        m_rest.remove_prefix(1);
        if (c == '\n') ++m_line;
    }
    bool Peek(char c) const { return !Failed() && !m_rest.empty() && m_rest.front() == c; }
    char Take() {
        if (Failed() || m_rest.empty()) {
            Fail("unexpected end of file");
            return 0;
        }
        const char c = m_rest.front();
        m_rest.remove_prefix(1);
        return c;
    }
    // Characters up to (not including) the next space or line end.
    std::string_view Word() {
        if (Failed()) return {};
        size_t n = 0;
        while (n < m_rest.size() && m_rest[n] != ' ' && m_rest[n] != '\n') ++n;
        std::string_view word = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        if (word.empty()) Fail("expected a value");
        return word;
    }
    // "<length>:<bytes>" with the length at most `limit`.
    std::string_view Counted(size_t limit, const char* what) {
        if (Failed()) return {};
        size_t length = 0;
        size_t digits = 0;
        // Eight digits at most keep the length under 100000000, so the sum cannot overflow. A
        // ninth digit is left over and fails as a missing ':'.
        while (digits < m_rest.size() && m_rest[digits] >= '0' && m_rest[digits] <= '9' && digits < 8) {
            length = length * 10 + static_cast<size_t>(m_rest[digits] - '0');
            ++digits;
        }
        // A leading zero is refused, so "05:" is an error, but a lone "0" passes because an empty
        // string is stored as "0:".
        if (digits == 0 || (digits > 1 && m_rest[0] == '0')) {
            Fail(fmt::format("expected the length of the {}", what));
            return {};
        }
        m_rest.remove_prefix(digits);
        Expect(':');
        if (Failed()) return {};
        if (length > limit) {
            Fail(fmt::format("{} longer than {} bytes", what, limit));
            return {};
        }
        // Checked before the cut because substr would quietly return a shorter text for a
        // truncated file.
        if (length > m_rest.size()) {
            Fail("unexpected end of file");
            return {};
        }
        // The result is a view into the input, valid only while those bytes live; Parse copies it
        // into a std::string before storing it.
        std::string_view text = m_rest.substr(0, length);
        m_rest.remove_prefix(length);
        return text;
    }

private:
    std::string_view m_rest;
    std::string m_error;
    size_t m_line;
};

template <class T> bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = engine::FromChars(word.data(), end, out);
    // The whole word must be used up: "80x" converts 80 but stops before the x, so it is refused.
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string Write(const PreferenceMap& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += "i ";
            AppendCounted(out, key);
            out += fmt::format(" {}\n", *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += "f ";
            AppendCounted(out, key);
            // Nine significant digits bring every float back bit for bit.
            out += fmt::format(" {:.9g}\n", *f);
        } else {
            out += "s ";
            AppendCounted(out, key);
            out += ' ';
            AppendCounted(out, std::get<std::string>(value));
            out += '\n';
        }
    }
    // The arguments are evaluated before anything is appended, so the checksum covers the header
    // and entries but not the end line itself.
    out += fmt::format("end {} {:08x}\n", values.size(), Fnv1a(out));
    return out;
}

ParseResult Parse(std::string_view bytes) {
    ParseResult result;
    auto fail = [&](std::string error) {
        result.values.clear();
        result.error = std::move(error);
        return result;
    };
    if (bytes.size() > kMaxFileBytes) return fail(fmt::format("larger than {} bytes", kMaxFileBytes));
    // For input shorter than the header substr returns what there is, which then fails the
    // comparison; an empty file ends here too.
    if (bytes.substr(0, kHeader.size()) != kHeader) return fail("not a preferences file (bad first line)");

    Reader reader(bytes.substr(kHeader.size()), 2);
    size_t entries = 0;
    while (!reader.Failed()) {
        if (reader.AtEnd()) return fail("no end line (truncated file)");
        // Taken before the type character is consumed, so for the end line it marks the byte
        // before its 'e', exactly where Write computed the checksum.
        const size_t bodyEnd = bytes.size() - reader.Rest().size();
        const char type = reader.Take();
        if (type == 'e') {
            const std::string_view tail = reader.Rest();
            // The 'e' is already taken, so the rest must read "nd", the count and the checksum.
            // Comparing the entire remainder also refuses extra bytes after the end line.
            const std::string expected = fmt::format("nd {} {:08x}\n", entries, Fnv1a(bytes.substr(0, bodyEnd)));
            if (tail != expected) return fail(fmt::format("line {}: end line does not match the entries", reader.Line()));
            return result;
        }
        if (type != 'i' && type != 'f' && type != 's') {
            reader.Fail("unknown entry type");
            break;
        }
        if (++entries > kMaxEntries) return fail(fmt::format("more than {} entries", kMaxEntries));
        // For "i 6:volume 80" the steps take the space, the counted key "volume", another space,
        // the word "80" and the line end. After a failure these calls do nothing.
        reader.Expect(' ');
        const std::string_view key = reader.Counted(kMaxKeyBytes, "key");
        if (!reader.Failed() && key.empty()) reader.Fail("empty key");
        reader.Expect(' ');
        PreferenceValue value;
        if (type == 's') {
            value = std::string(reader.Counted(kMaxStringBytes, "string"));
        } else {
            const std::string_view word = reader.Word();
            // Leaves before an empty word reaches ParseNumber; the string branch needs no such
            // exit because the check after the line end catches its failure.
            if (reader.Failed()) break;
            if (type == 'i') {
                int32_t i = 0;
                if (!ParseNumber(word, i)) reader.Fail("expected a 32-bit integer");
                value = i;
            } else {
                float f = 0.f;
                if (!ParseNumber(word, f) || !std::isfinite(f)) reader.Fail("expected a finite number");
                value = f;
            }
        }
        reader.Expect('\n');
        if (reader.Failed()) break;
        // emplace keeps the first value and reports the clash. Write cannot produce a repeated
        // key, so one means the file is damaged.
        if (!result.values.emplace(std::string(key), std::move(value)).second) reader.Fail("key stored twice");
    }
    // Reached only after the reader has failed, so the error is never empty and cannot be mistaken
    // for success.
    return fail(reader.Error());
}

}  // namespace engine::PreferencesFormat
