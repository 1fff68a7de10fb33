#pragma once
// Every sound of the game goes through one manager: short effects played by id from the sound table, a few named
// looping effects and one music track. Not positional: every effect plays at its table volume wherever it
// happens. One instance per run (InstanceBase); the game's AudioManager derives from it.
//
// Each effect played gets its own mixer voice, so any number overlap; a finished voice is let go after the frame's
// last step. Plays of one id in one frame start on the same sample and would add up in phase (seven stones landing
// together, seven times as loud as one): together they are only as loud as that many unrelated sounds, the square
// root of their number times one. The music is the AudioSource on the manager's own object (its clip set by the designer), looped; it
// pauses while the application is out of focus or a full-screen ad is shown (bus events), and "disabled" (the
// player's music setting) silences it until it is enabled again.
//
// Ids are strings in content; callers that play the same id often resolve it once (Resolve, or a SoundCue) and
// play the handle.

#include "audio/SoundTable.h"
#include "core/IEventListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSystem;
}

namespace game {

// A table entry resolved once; stays valid for the manager that resolved it (index + 1; 0 is none).
struct SoundHandle {
    uint32_t index1 = 0;
    explicit operator bool() const { return index1 != 0; }
    bool operator==(const SoundHandle&) const = default;
};

class BaseAudioManager2D : public engine::Component, public IEventListener {
public:
    static void Describe(engine::Fields<BaseAudioManager2D>& f);
    engine::AssetRef<SoundTable> m_soundTable;   // every sound by id ("audio/sound_table"); none: all silent

    // Room for every voice alive plus as many ended ones waiting for the frame's clean-up.
    static constexpr size_t kOneShotCapacity = 2 * engine::AudioMixer::kMaxVoices;

    static BaseAudioManager2D* InstanceBase();

    // Whether new effects may start: the base class answers whether the application has the focus.
    virtual bool IsAllowedToPlaySounds() const;

    SoundHandle Resolve(std::string_view soundId) const;   // none for an empty or unknown id
    // A one-shot effect; nothing (false) when sounds are not allowed, the id is empty or unknown, or the mixer has
    // no free voice.
    bool PlaySound(std::string_view soundId) { return PlaySound(Resolve(soundId)); }
    bool PlaySound(SoundHandle sound);
    // As PlaySound, but skipped while less than the cooldown (seconds of unscaled time) that this operation last
    // set for the id has passed since it last played it; a play here records the time and `cooldown`.
    bool PlaySoundWithCooldown(std::string_view soundId, float cooldown) {
        return PlaySoundWithCooldown(Resolve(soundId), cooldown);
    }
    bool PlaySoundWithCooldown(SoundHandle sound, float cooldown);
    // The first start creates the id's looping source; later starts play it again if it has stopped.
    void StartLoopSound(std::string_view soundId);
    void StopLoopSound(std::string_view soundId);
    bool IsLoopSoundPlaying(std::string_view soundId) const;

    // An empty or unknown id stops the music; the clip already playing is left alone; another clip replaces it.
    void PlayMusic(std::string_view soundId);
    void StopMusic();
    // A disabled music source is silent; enabling it again resumes the music that was wanted.
    void SetMusicEnabled(bool on);
    bool IsMusicPlaying() const;   // sounding: wanted, enabled and not paused
    engine::AudioSource* MusicSource() const { return m_musicAudioSource.Get(); }

    const SoundData* GetSoundData(std::string_view soundId) const;
    size_t OneShotCount() const { return m_audioSourceList.size(); }   // alive until the frame after they end

    void OnEvent(const BaseEvent& event) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Bus ids the manager listens to; a derived class adds its own in its Awake through Listen.
    void Listen(uint32_t eventId);

private:
    struct SoundMeta {
        double lastTimePlayed = 0.0;   // unscaled seconds
        float cooldown = 0.f;          // 0: no play recorded yet
    };
    struct FramePlays {   // how often an id started in one frame
        int64_t frame = -1;
        uint32_t count = 0;
    };

    const SoundData* Entry(SoundHandle sound) const;
    void ApplyMusicState();
    void SetMusicPaused(bool& reason, bool paused);
    void StopOneShots();
    bool StartedThisFrame(SoundHandle sound) const;   // a play of the id began in the current frame

    struct BusSounds {   // the ids the bus reactions play, resolved when the manager is created
        SoundHandle openMessageBoxInfo, openMessageBoxError, skinUnlock, skinEquip, openWindow, closeWindow;
    };

    engine::Ref<engine::AudioSource> m_musicAudioSource;
    engine::AudioSystem* m_system = nullptr;                       // looked up in OnEnable
    std::vector<engine::VoiceId> m_audioSourceList;                // one-shots still alive, room reserved
    std::vector<engine::Ref<engine::AudioSource>> m_loopAudioSources;   // by table index, created on first start
    std::vector<SoundMeta> m_soundMetas;                           // by table index
    std::vector<FramePlays> m_framePlays;                          // by table index
    std::vector<uint32_t> m_listening;                             // bus ids, removed when destroyed
    BusSounds m_busSounds;
    engine::Random m_random;                                       // pitch variation, apart from the game's
    bool m_hasStarted = false;
    bool m_musicWanted = false;     // PlayMusic (or the designer's play-on-enable) and no StopMusic since
    bool m_musicEnabled = true;
    bool m_pausedForFocus = false;
    bool m_pausedForAd = false;
    engine::Subscription m_onFocus;
};

}  // namespace game
