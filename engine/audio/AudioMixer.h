#pragma once
// Our mixer: a fixed set of voices playing mono clips at 48 kHz, each with its volume, pitch (by resampling),
// loop and pause, summed under master and group volumes.
//
// Two threads: the game thread calls Play, the setters and Collect; the audio thread (or the game thread, with
// the null device) calls Mix. The game thread's requests reach Mix through a fixed-size single-producer queue and
// Mix publishes which voices finished, so Mix never locks or allocates. The game side keeps each playing clip alive
// until Mix has let go of it.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

// A playing voice; stale once the voice finishes (slot1 is 1-based: 0 means none).
struct VoiceId {
    uint16_t slot1 = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot1 != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceSettings {
    float volume = 1.f;   // 0..1
    float pitch = 1.f;    // playback speed, clamped to 1/64..8; 2 is an octave up
    bool loop = false;
    bool paused = false;
    AudioGroup group = AudioGroup::Sfx;
};

class AudioMixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kMaxVoices = 64;
    static constexpr size_t kQueueCapacity = 1024;   // requests between two Mix calls

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- game thread
    // None (with a warning) when every voice is busy or the request queue is full; none for an empty clip.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings = {});
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    // Playing or paused: not stopped and not run to its end. Up to date with Mix as of its last call.
    bool IsActive(VoiceId voice) const;
    int ActiveVoices() const;

    void SetMasterVolume(float volume);   // 0..1
    float MasterVolume() const { return m_masterVolume; }
    void SetGroupVolume(AudioGroup group, float volume);   // 0..1
    float GroupVolume(AudioGroup group) const { return m_groupVolume[static_cast<size_t>(group)]; }

    // Once a frame: releases the clips of voices Mix has finished with.
    void Collect();

    // ---- audio thread
    // Writes `frames` mono samples in -1..1.
    void Mix(float* out, int frames);
    // As Mix, for output nobody hears: every voice moves on and ends exactly as Mix would move and end it, but no
    // sample is read or summed.
    void Advance(int frames);
    // The mix bus's limiter: identity up to 0.8, then a soft bend that never reaches past ±1.
    static float Limit(float sample);

private:
    enum class Op : uint8_t { Start, Stop, Pause, Volume, Pitch, Loop };
    struct Request {
        Op op;
        uint16_t slot;
        uint32_t generation;
        float value;
        const AudioClip* clip;       // Start
        VoiceSettings settings;      // Start
    };
    struct Voice {   // owned by Mix
        const float* data = nullptr;
        uint64_t length = 0;
        uint64_t position = 0;   // 32.32 fixed point, in samples
        uint64_t step = 0;       // 32.32 fixed point
        float volume = 1.f;
        uint32_t generation = 0;
        AudioGroup group = AudioGroup::Sfx;
        bool loop = false;
        bool paused = false;
        bool active = false;
    };
    struct Slot {   // owned by the game thread
        std::shared_ptr<const AudioClip> clip;
        uint32_t generation = 0;
        bool busy = false;
        bool stopped = false;
    };

    const Slot* Live(VoiceId voice) const;
    bool Push(const Request& request);
    void Send(VoiceId voice, Op op, float value);
    void ApplyRequests();
    void Apply(const Request& request);
    void Finish(Voice& voice, size_t slot);
    static uint64_t StepFor(float pitch);

    // Game thread.
    std::array<Slot, kMaxVoices> m_slots;
    uint32_t m_nextGeneration = 1;
    float m_masterVolume = 1.f;
    std::array<float, kAudioGroupCount> m_groupVolume {1.f, 1.f};

    // Shared: the request ring (written by the game thread, read by Mix) and what Mix publishes.
    std::array<Request, kQueueCapacity> m_queue;
    std::atomic<size_t> m_queueHead {0};   // next to read (Mix)
    std::atomic<size_t> m_queueTail {0};   // next to write (game thread)
    std::array<std::atomic<uint32_t>, kMaxVoices> m_finished;   // generation each slot last finished
    std::atomic<float> m_masterGain {1.f};
    std::array<std::atomic<float>, kAudioGroupCount> m_groupGain;

    // Mix.
    std::array<Voice, kMaxVoices> m_voices;
};

}  // namespace engine
