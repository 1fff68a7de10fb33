#pragma once
// Small values the game keeps between runs (settings, flags, counters), by key. Each key holds one int, float or
// string; reading it as another type gives the fallback. Changes stay in memory until Save, which replaces the
// file atomically. A missing file reads as empty; a damaged or unreadable one too, with one warning, after it is
// moved aside (numbered copies beside it, see KeepAside); one that cannot be moved is never overwritten.

#include "engine/platform/PreferencesFormat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.txt";
    static constexpr int kKeptDamagedCopies = 3;

    // Reads `file` now (see Load).
    explicit Preferences(std::filesystem::path file);

    // Replaces the values with the file's; unsaved changes are lost.
    void Load();
    // Writes every value, creating the folder if needed. False, with an error logged, if the file could not be
    // replaced (the old one stays) or a damaged file could not be moved aside at Load.
    bool Save();

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // A key must be 1..256 bytes, a string at most 64 KiB, a float finite; anything else is refused with an
    // error logged, so Save never writes a file Load would reject.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool HasUnsavedChanges() const { return m_dirty; }
    const std::filesystem::path& File() const { return m_file; }
    size_t Count() const { return m_values.size(); }

private:
    bool Accepts(std::string_view key) const;
    void Set(std::string_view key, PreferenceValue value);
    void KeepDamagedFile(const std::string& fault);

    std::filesystem::path m_file;
    PreferenceMap m_values;
    bool m_dirty = false;
    bool m_keepFailed = false;
};

}  // namespace engine
