/*
 * Writes WAV files into a temporary directory, reads them back as raw bytes and compares header
 * fields and samples at fixed offsets. The cases are a normal capture in two appends, a capture
 * without samples that the destructor closes, and a path that cannot be opened. U16 and U32 decode
 * the bytes independently of the writer's own helpers.
 */
#include "engine/audio/WavWriter.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Each char goes through uint8_t first: where char is signed, a byte such as 0x80 would otherwise
// extend its sign over the higher bits.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

class WavWriterTest : public ::testing::Test {
protected:
    WavWriterTest() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tallowmere-wav-XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    ~WavWriterTest() override { std::filesystem::remove_all(m_dir); }
    std::string Read(const std::filesystem::path& path) {
        // Binary mode, so that the bytes arrive unchanged.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path m_dir;
};

TEST_F(WavWriterTest, WritesA16BitMonoHeaderAndSamples) {
    WavWriter wav;
    ASSERT_TRUE(wav.Open(m_dir / "a.wav", 48000));
    const std::vector<float> first {0.f, 1.f, -1.f, 0.5f};
    const std::vector<float> second {2.f, -3.f};   // clamped
    wav.Append(first);
    wav.Append(second);
    EXPECT_EQ(wav.SampleCount(), 6u);
    ASSERT_TRUE(wav.Close());

    const std::string b = Read(m_dir / "a.wav");
    // 44 header bytes plus six samples of two bytes.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);        // PCM
    EXPECT_EQ(U16(b, 22), 1u);        // mono
    EXPECT_EQ(U32(b, 24), 48000u);
    EXPECT_EQ(U32(b, 28), 96000u);
    EXPECT_EQ(U16(b, 32), 2u);
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    std::vector<int16_t> samples;
    for (size_t at = 44; at < b.size(); at += 2) samples.push_back(static_cast<int16_t>(U16(b, at)));
    // 0.5 * 32767 is 16383.5, which rounds away from zero to 16384. The clamped 2 and -3 give the
    // same values as 1 and -1.
    EXPECT_EQ(samples, (std::vector<int16_t> {0, 32767, -32767, 16384, 32767, -32767}));
}

TEST_F(WavWriterTest, EmptyCaptureIsAValidFile) {
    {
        WavWriter wav;
        ASSERT_TRUE(wav.Open(m_dir / "empty.wav", 48000));
    }   // closed by the destructor
    const std::string b = Read(m_dir / "empty.wav");
    ASSERT_EQ(b.size(), 44u);
    // With no data the RIFF size is the rest of the header, 44 - 8.
    EXPECT_EQ(U32(b, 4), 36u);
    EXPECT_EQ(U32(b, 40), 0u);
}

TEST_F(WavWriterTest, UnwritablePathIsAnError) {
    LogCapture log;
    WavWriter wav;
    // Opening a file does not create its parent directory, so this fails.
    EXPECT_FALSE(wav.Open(m_dir / "missing" / "a.wav", 48000));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot write the audio capture"));
    // After a failed Open, Append must do nothing and Close must report false.
    wav.Append(std::vector<float> {0.f});
    EXPECT_FALSE(wav.Close());
}

}  // namespace
}  // namespace engine
