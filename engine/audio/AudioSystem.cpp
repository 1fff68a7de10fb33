#include "engine/audio/AudioSystem.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem(AudioOptions options) : m_mixUnheard(options.mixUnheard) {
    if (options.useDevice && !options.capture) m_device = OpenSdlAudioDevice(m_mixer);
    if (!m_device) m_device = std::make_unique<NullAudioDevice>();
    if (options.capture && m_capture.Open(*options.capture, AudioMixer::kSampleRate)) {
        Log::Info("Audio: capturing the mix to {}", options.capture->string());
    }
    if (Engine* engine = Engine::CurrentOrNull()) {
        m_onPause = engine->GetTime().OnApplicationPause.Subscribe([this](bool paused) { m_device->SetPaused(paused); });
    }
}

AudioSystem::~AudioSystem() {
    m_device.reset();   // no more callbacks into the mixer
    if (m_capture.IsOpen()) m_capture.Close();
}

AudioSystem* AudioSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::EndFrame() {
    if (m_device->MixesOnGameThread()) {
        Engine* engine = Engine::CurrentOrNull();
        // A frame longer than a second is a stall, not a second of sound to make up.
        const double delta = engine ? std::min(1.0, static_cast<double>(engine->GetTime().UnscaledDeltaTime())) : 0.0;
        // Carry the fraction of a sample over, so frames of any length add up to the right count.
        m_pendingSamples += std::max(0.0, delta) * AudioMixer::kSampleRate;
        const double whole = std::floor(m_pendingSamples);
        m_pendingSamples -= whole;
        const auto samples = static_cast<size_t>(whole);
        m_mixedSamples += static_cast<int64_t>(samples);
        if (IsHeard()) {
            m_frameSamples = samples;
            if (m_frameBuffer.size() < m_frameSamples) m_frameBuffer.resize(m_frameSamples);
            m_mixer.Mix(m_frameBuffer.data(), static_cast<int>(m_frameSamples));
            if (m_capture.IsOpen()) m_capture.Append(LastFrameSamples());
        } else {
            m_frameSamples = 0;
            m_mixer.Advance(static_cast<int>(samples));
        }
    }
    m_mixer.Collect();
}

}  // namespace engine
