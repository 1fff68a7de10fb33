#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"

#include <SDL.h>

#include <string_view>

namespace engine {

namespace {
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID device) : m_device(device) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(m_device);   // waits for a callback in progress to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool MixesOnGameThread() const override { return false; }
    void SetPaused(bool paused) override { SDL_PauseAudioDevice(m_device, paused ? 1 : 0); }

    static void Callback(void* mixer, Uint8* stream, int bytes) {
        static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
    }

private:
    SDL_AudioDeviceID m_device;
};
}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no sound output ({}); playing silently", SDL_GetError());
        return nullptr;
    }
    const std::string_view driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    if (driver == "dummy" || driver == "disk") {
        // These drivers consume samples on a timer with nobody listening; the null device does the same
        // deterministically on the game thread.
        Log::Info("Audio: SDL's {} driver has no sound output; mixing without a device", driver);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want {};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;   // about 11 ms
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have {};
    // No allowed changes: SDL converts our 48 kHz mono float to whatever the card takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Warning("Audio: cannot open a sound device ({}); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Log::Info("Audio: {} device at {} Hz", driver, AudioMixer::kSampleRate);
    auto result = std::make_unique<SdlAudioDevice>(device);
    SDL_PauseAudioDevice(device, 0);
    return result;
}

}  // namespace engine
