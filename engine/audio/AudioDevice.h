#pragma once
// Where mixed samples go. A device either pulls them from the mixer on its own thread (the sound card) or leaves
// the mixing to the game thread, once a frame (the null device of headless runs: deterministic, capturable).

#include <memory>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool MixesOnGameThread() const = 0;
    virtual void SetPaused(bool paused) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    bool MixesOnGameThread() const override { return true; }
    void SetPaused(bool) override {}
};

// The sound card through SDL, pulling from `mixer` on SDL's audio thread; none, with one line logged, when there
// is no usable output (no device, or SDL's dummy driver).
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioMixer& mixer);

}  // namespace engine
