#pragma once
// Writes mono float samples as a 16-bit PCM WAV file, streaming: the header's sizes are filled in by Close.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace engine {

class WavWriter {
public:
    static constexpr uint32_t kMaxDataBytes = 0x7fff0000u;   // keeps every RIFF size field in range

    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with an error logged, if the file cannot be created.
    bool Open(const std::filesystem::path& path, int sampleRate);
    // Samples are clamped to -1..1 and rounded; past kMaxDataBytes the rest is dropped with one warning.
    void Append(std::span<const float> samples);
    // Completes the header; false, with an error logged, if the file could not be written.
    bool Close();

    bool IsOpen() const { return m_file != nullptr; }
    uint32_t SampleCount() const { return m_dataBytes / 2; }

private:
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    int m_sampleRate = 0;
    uint32_t m_dataBytes = 0;
    bool m_failed = false;
    bool m_full = false;
};

}  // namespace engine
