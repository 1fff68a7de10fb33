#pragma once
// The engine's audio: the mixer and the device it plays through. Components reach it with AudioSystem::Find().
//
//   engine.AddSystem(std::make_unique<AudioSystem>(AudioOptions {.useDevice = !headless, .capture = path}));
//
// With the null device (headless, no sound card, SDL's dummy driver, or a capture) the mixer runs on the game
// thread at the end of each frame, for exactly the frame's unscaled length of samples, so a run with a fixed
// frame delta gives the same samples every time; a capture writes them to a WAV file. When nothing takes the
// samples (no capture, and no test asked for them) the voices only move on: each sound still plays for its
// length and ends when it would have, but nothing is summed.

#include "engine/app/EngineSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavWriter.h"
#include "engine/time/Event.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct AudioOptions {
    bool useDevice = true;                           // false: the null device
    std::optional<std::filesystem::path> capture;    // --audio-capture FILE (uses the null device)
    bool mixUnheard = false;                         // null device without a capture: mix anyway, for
                                                     // LastFrameSamples (tests listen there)
};

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;

    static AudioSystem* Find();

    AudioMixer& Mixer() { return m_mixer; }
    bool HasDevice() const { return !m_device->MixesOnGameThread(); }

    void EndFrame() override;

    // Null device: the samples mixed at the end of the last frame; none when nobody listens.
    std::span<const float> LastFrameSamples() const { return {m_frameBuffer.data(), m_frameSamples}; }
    // Null device: every sample played so far, whether mixed or only moved past.
    int64_t MixedSamples() const { return m_mixedSamples; }

private:
    bool IsHeard() const { return m_capture.IsOpen() || m_mixUnheard; }

    AudioMixer m_mixer;   // before the device, which may call it until it is closed
    std::unique_ptr<AudioDevice> m_device;
    WavWriter m_capture;
    std::vector<float> m_frameBuffer;
    size_t m_frameSamples = 0;
    double m_pendingSamples = 0.0;
    int64_t m_mixedSamples = 0;
    bool m_mixUnheard = false;
    Subscription m_onPause;
};

}  // namespace engine
