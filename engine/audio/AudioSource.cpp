/*
 * Turns a game object's audio settings into requests to the mixer of the current AudioSystem.
 * OnEnable looks the system up and OnDisable drops it; in between, the ids kept for the main voice
 * and the one-shots are the only link to the sounds. With no system, playback calls do nothing and
 * setters only store their value.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Fields.h"

#include <algorithm>

namespace engine {

// These names are the keys that content files use for the fields.
void AudioSource::Describe(Fields<AudioSource>& f) {
    f("m_clip", &AudioSource::m_clip)
     ("m_volume", &AudioSource::m_volume)
     ("m_pitch", &AudioSource::m_pitch)
     ("m_loop", &AudioSource::m_loop)
     ("m_playOnEnable", &AudioSource::m_playOnEnable)
     ("m_group", &AudioSource::m_group);
}

// Looping is left out, so one-shots end by themselves; Play adds it for the main voice. The
// product is clamped: 0.8 scaled by 2 gives 1.
VoiceSettings AudioSource::Settings(float volumeScale) const {
    VoiceSettings s;
    s.volume = std::clamp(m_volume * volumeScale, 0.f, 1.f);
    s.pitch = m_pitch;
    s.group = m_group;
    return s;
}

void AudioSource::OnEnable() {
    m_system = AudioSystem::Find();
    if (m_playOnEnable) Play();
}

void AudioSource::OnDisable() {
    // Stop needs the system, so it comes before the pointer is cleared.
    Stop();
    m_system = nullptr;
}

void AudioSource::Play() {
    if (!m_system) return;
    AudioMixer& mixer = m_system->Mixer();
    mixer.Stop(m_voice);
    m_paused = false;
    VoiceSettings settings = Settings(1.f);
    settings.loop = m_loop;
    m_voice = mixer.Play(m_clip.Shared(), settings);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!m_system) return;
    AudioMixer& mixer = m_system->Mixer();
    // Ended one-shots are dropped here, which keeps the list from growing with every sound played.
    std::erase_if(m_oneShots, [&](VoiceId v) { return !mixer.IsActive(v); });
    if (VoiceId voice = mixer.Play(clip, Settings(volumeScale))) m_oneShots.push_back(voice);
}

void AudioSource::Stop() {
    m_paused = false;
    if (!m_system) return;
    AudioMixer& mixer = m_system->Mixer();
    mixer.Stop(m_voice);
    m_voice = {};
    for (VoiceId v : m_oneShots) mixer.Stop(v);
    m_oneShots.clear();
}

void AudioSource::Pause() {
    if (!m_system || !m_system->Mixer().IsActive(m_voice)) return;
    m_system->Mixer().SetPaused(m_voice, true);
    m_paused = true;
}

void AudioSource::UnPause() {
    if (!m_system || !m_paused) return;
    m_system->Mixer().SetPaused(m_voice, false);
    m_paused = false;
}

// The mixer counts a paused voice as active, so m_paused is needed to tell the two states apart.
bool AudioSource::IsPlaying() const { return m_system && !m_paused && m_system->Mixer().IsActive(m_voice); }

bool AudioSource::IsPaused() const { return m_system && m_paused && m_system->Mixer().IsActive(m_voice); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = AssetRef<AudioClip>("", std::move(clip)); }

void AudioSource::SetVolume(float volume) {
    m_volume = volume;
    // Only the value sent is clamped, and one-shots already sounding keep their volume.
    if (m_system) m_system->Mixer().SetVolume(m_voice, std::clamp(volume, 0.f, 1.f));
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = pitch;
    if (m_system) m_system->Mixer().SetPitch(m_voice, pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_system) m_system->Mixer().SetLoop(m_voice, loop);
}

}  // namespace engine
