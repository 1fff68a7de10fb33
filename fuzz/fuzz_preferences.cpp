// The stored-preferences reader on arbitrary bytes: it must never crash, hang or allocate without bound, and
// whatever it accepts must come back unchanged through the writer.

#include "engine/platform/PreferencesFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PreferencesFormat::ParseResult parsed = PreferencesFormat::Parse(bytes);
    if (!parsed.error.empty()) {
        if (!parsed.values.empty()) std::abort();
        return 0;
    }
    const std::string written = PreferencesFormat::Write(parsed.values);
    const PreferencesFormat::ParseResult again = PreferencesFormat::Parse(written);
    if (!again.error.empty() || again.values != parsed.values) std::abort();
    return 0;
}
