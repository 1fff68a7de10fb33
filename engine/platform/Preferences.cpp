/*
 * Keeps typed values in a map and moves them to and from one file. Load reads a bounded number of
 * bytes, hands them to the format parser and takes over the parsed map only when it is whole. The
 * setters check limits first and then go through Set, which marks the object dirty only on a real
 * change. Save turns the map into text and replaces the file, clearing the mark only on success. A
 * damaged file that could not be moved aside blocks saving until a later Load gets past it.
 */
#include "engine/platform/Preferences.h"

#include "engine/log/Log.h"
#include "engine/platform/FileIO.h"

#include <cmath>
#include <system_error>

namespace engine {

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

void Preferences::Load() {
    m_values.clear();
    m_dirty = false;
    // Cleared on each load, so once the file can be read or moved, a reload makes saving possible
    // again.
    m_keepFailed = false;
    ReadResult read = ReadFileBounded(m_file, PreferencesFormat::kMaxFileBytes);
    // A missing file is the normal first run: no warning, and nothing to move aside.
    if (read.status == ReadStatus::Missing) return;
    std::string fault = read.error;
    if (read.status == ReadStatus::Ok) {
        PreferencesFormat::ParseResult parsed = PreferencesFormat::Parse(read.bytes);
        if (parsed.error.empty()) {
            m_values = std::move(parsed.values);
            return;
        }
        fault = "damaged: " + parsed.error;
    }
    KeepDamagedFile(fault);
}

// The damaged file is kept for whoever wants to look at it, and never overwritten: if it cannot be moved, this
// run keeps its preferences in memory only.
void Preferences::KeepDamagedFile(const std::string& fault) {
    std::string error;
    if (const auto kept = KeepAside(m_file, kKeptDamagedCopies, error)) {
        Log::Warning("Preferences {} unreadable ({}); kept as {}, starting with none", m_file.string(), fault,
                     kept->string());
        return;
    }
    m_keepFailed = true;
    Log::Error("Preferences {} unreadable ({}) and cannot be moved aside ({}); starting with none and not saving",
               m_file.string(), fault, error);
}

bool Preferences::Save() {
    const std::string bytes = PreferencesFormat::Write(m_values);
    // The limits on single values do not bound the total: sixteen strings of 65536 bytes already
    // fill 1048576 bytes before keys and header are added. Without this check Load would reject
    // the file.
    if (bytes.size() > PreferencesFormat::kMaxFileBytes) {
        Log::Error("Preferences not saved: {} bytes is over the {} byte limit", bytes.size(),
                   PreferencesFormat::kMaxFileBytes);
        return false;
    }
    if (m_file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(m_file.parent_path(), error);
        if (error) {
            Log::Error("Preferences not saved: cannot create {}: {}", m_file.parent_path().string(), error.message());
            return false;
        }
    }
    if (m_keepFailed) {
        Log::Error("Preferences not saved: {} could not be moved aside and is not overwritten", m_file.string());
        return false;
    }
    if (const auto error = WriteFileAtomically(m_file, bytes)) {
        Log::Error("Preferences not saved: {}", *error);
        return false;
    }
    // The failure returns above leave the mark set, so the next save on pause, quit or destruction
    // tries again.
    m_dirty = false;
    return true;
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
    auto it = m_values.find(key);
    // get_if gives null when the key holds another type, so a missing key and a wrong type both
    // end in the fallback.
    const int32_t* value = it == m_values.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = m_values.find(key);
    const float* value = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = m_values.find(key);
    const std::string* value = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

bool Preferences::Accepts(std::string_view key) const {
    if (key.empty() || key.size() > PreferencesFormat::kMaxKeyBytes) {
        Log::Error("Preference key of {} bytes refused (1..{})", key.size(), PreferencesFormat::kMaxKeyBytes);
        return false;
    }
    // A full map still accepts new values for keys it already holds; only a key that would add an
    // entry is refused.
    if (m_values.size() >= PreferencesFormat::kMaxEntries && m_values.find(key) == m_values.end()) {
        Log::Error("Preference '{}' refused: already {} keys", key, PreferencesFormat::kMaxEntries);
        return false;
    }
    return true;
}

void Preferences::Set(std::string_view key, PreferenceValue value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    m_dirty = true;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    if (Accepts(key)) Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // Parse refuses the whole file over one infinite or NaN value, so such a number must never
    // enter the map.
    if (!std::isfinite(value)) {
        Log::Error("Preference '{}' refused: {} is not a finite number", key, value);
        return;
    }
    if (Accepts(key)) Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (value.size() > PreferencesFormat::kMaxStringBytes) {
        Log::Error("Preference '{}' refused: {} bytes is over {}", key, value.size(), PreferencesFormat::kMaxStringBytes);
        return;
    }
    if (Accepts(key)) Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void Preferences::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

}  // namespace engine
