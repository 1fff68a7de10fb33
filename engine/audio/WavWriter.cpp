/*
 * Streams mono float samples into a 16-bit PCM WAV file. Open writes a header with a data size of
 * zero, Append converts and writes samples in blocks while counting bytes, and Close seeks back to
 * write the header again with the real size. A failed write is remembered rather than reported at
 * once: later appends do nothing and Close returns false.
 */
#include "engine/audio/WavWriter.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// WAV fields are little-endian. Writing byte by byte gives the same file on any host: 0x1234
// becomes 34 12.
void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::array<uint8_t, 44> Header(int sampleRate, uint32_t dataBytes) {
    std::array<uint8_t, 44> h {};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8,
    // plus the data.
    Put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);                                        // format chunk size
    Put16(&h[20], 1);                                         // PCM
    Put16(&h[22], 1);                                         // mono
    Put32(&h[24], static_cast<uint32_t>(sampleRate));
    Put32(&h[28], static_cast<uint32_t>(sampleRate) * 2);     // bytes per second
    Put16(&h[32], 2);                                         // bytes per frame
    Put16(&h[34], 16);                                        // bits per sample
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    return h;
}
}  // namespace

WavWriter::~WavWriter() {
    // Nobody receives the result here, but Close still logs a failure.
    if (m_file) Close();
}

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate) {
    // Opening again completes the previous file first; its result is dropped.
    if (m_file) Close();
    m_path = path;
    m_sampleRate = sampleRate;
    m_dataBytes = 0;
    m_failed = false;
    m_full = false;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        Log::Error("Cannot write the audio capture {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    // Holds the place of the final header, which has the same 44 bytes and so can overwrite it.
    const auto header = Header(sampleRate, 0);
    // The file exists, so Open still succeeds; a short write surfaces in Close.
    m_failed = std::fwrite(header.data(), 1, header.size(), m_file) != header.size();
    return true;
}

void WavWriter::Append(std::span<const float> samples) {
    if (!m_file || m_failed) return;
    std::array<uint8_t, 2048> buffer;
    size_t done = 0;
    while (done < samples.size()) {
        // Both numbers are even and the count never passes the limit, so the subtraction cannot
        // wrap.
        const size_t room = (kMaxDataBytes - m_dataBytes) / 2;
        if (room == 0) {
            if (!m_full) Log::Warning("Audio capture {} is full; the rest is not written", m_path.string());
            m_full = true;
            return;
        }
        // At most 1024 samples a round, limited by the buffer.
        const size_t count = std::min({samples.size() - done, buffer.size() / 2, room});
        for (size_t i = 0; i < count; ++i) {
            const float s = std::clamp(samples[done + i], -1.f, 1.f);
            // Scaling by 32767 keeps both ends symmetric: -1 gives -32767. The cast to unsigned
            // keeps the two's complement bits.
            Put16(&buffer[2 * i], static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.f))));
        }
        if (std::fwrite(buffer.data(), 2, count, m_file) != count) {
            m_failed = true;
            return;
        }
        m_dataBytes += static_cast<uint32_t>(count * 2);
        done += count;
    }
}

bool WavWriter::Close() {
    if (!m_file) return false;
    const auto header = Header(m_sampleRate, m_dataBytes);
    bool ok = !m_failed && std::fseek(m_file, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), m_file) == header.size();
    // fclose comes first so that the file is closed even after a failure. It can also report
    // buffered data that did not reach the disk.
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok) Log::Error("Cannot write the audio capture {}", m_path.string());
    return ok;
}

}  // namespace engine
