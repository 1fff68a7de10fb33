#pragma once
// Plays clips from a game object: one main voice (Play, Stop, Pause) plus any number of fire-and-forget one-shots.
// Without an AudioSystem in the engine it stays silent. Disabling or destroying the source stops its sounds.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
public:
    static void Describe(Fields<AudioSource>& f);
    AssetRef<AudioClip> m_clip;           // what Play plays
    float m_volume = 1.f;                 // 0..1
    float m_pitch = 1.f;                  // playback speed, 1/64..8 (2 = an octave up)
    bool m_loop = false;
    bool m_playOnEnable = false;          // Play each time the source is enabled
    AudioGroup m_group = AudioGroup::Sfx;

    void Play();   // restarts the clip from its start
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.f);
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.f) { PlayOneShot(clip.Shared(), volumeScale); }
    void Stop();   // the main voice and every one-shot
    void Pause();
    void UnPause();
    bool IsPlaying() const;   // the main voice is sounding (not paused, not finished)
    bool IsPaused() const;

    void SetClip(std::shared_ptr<const AudioClip> clip);   // takes effect at the next Play
    // These reach the main voice at once.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetLoop(bool loop);

    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceSettings Settings(float volumeScale) const;

    AudioSystem* m_system = nullptr;   // looked up in OnEnable
    VoiceId m_voice;
    bool m_paused = false;
    std::vector<VoiceId> m_oneShots;
};

}  // namespace engine
