/*
 * Plays clips through paired arrays: slots on the game side and voices on the mixing side, matched
 * by index. Play reserves a slot and queues a Start; Mix or Advance applies the queue, moves the
 * voices on and publishes the generation of those that end; Collect sees that and drops the clip.
 * Ids and requests carry the generation, so one meant for an ended voice cannot touch its
 * successor in the slot. Master and group volumes bypass the queue as atomics.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// 1.0 in 32.32 fixed point: the high 32 bits count whole samples, the low 32 hold the fraction.
constexpr uint64_t kOne = uint64_t {1} << 32;
constexpr float kMinPitch = 1.f / 64.f;
constexpr float kMaxPitch = 8.f;

// NaN and infinity become silence rather than full volume.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

AudioMixer::AudioMixer() {
    for (auto& f : m_finished) f.store(0, std::memory_order_relaxed);
    for (auto& g : m_groupGain) g.store(1.f, std::memory_order_relaxed);
}

uint64_t AudioMixer::StepFor(float pitch) {
    // The lower bound keeps the step above zero, so even pitch 0 moves a voice on. A pitch of 1.5
    // gives a step of 6442450944.
    const float p = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.f;
    return static_cast<uint64_t>(std::llround(static_cast<double>(p) * static_cast<double>(kOne)));
}

// ------------------------------------------------------------------------------------------------ game thread

bool AudioMixer::Push(const Request& request) {
    const size_t tail = m_queueTail.load(std::memory_order_relaxed);
    // Head and tail only count up and are reduced modulo the capacity when indexing, so their
    // difference is the number waiting. The acquire ensures Mix has finished reading a cell before
    // it is reused.
    if (tail - m_queueHead.load(std::memory_order_acquire) >= kQueueCapacity) {
        Log::Warning("Audio request dropped: the mixer's queue is full");
        return false;
    }
    m_queue[tail % kQueueCapacity] = request;
    // Release makes the request written above visible to Mix before the new tail is.
    m_queueTail.store(tail + 1, std::memory_order_release);
    return true;
}

const AudioMixer::Slot* AudioMixer::Live(VoiceId voice) const {
    if (!voice || voice.slot1 > kMaxVoices) return nullptr;
    const size_t i = voice.slot1 - 1u;
    const Slot& slot = m_slots[i];
    if (!slot.busy || slot.stopped || slot.generation != voice.generation) return nullptr;
    // Mix may have ended the voice before Collect has freed the slot; the id is already stale by
    // then.
    if (m_finished[i].load(std::memory_order_acquire) == slot.generation) return nullptr;
    return &slot;
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->Length() == 0) return {};
    // Frees the slots of voices that have ended since the last call, so they can be reused now.
    Collect();
    auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return !s.busy; });
    if (free == m_slots.end()) {
        Log::Warning("Sound not played: all {} voices are busy", kMaxVoices);
        return {};
    }
    const auto index = static_cast<uint16_t>(free - m_slots.begin());
    const uint32_t generation = m_nextGeneration++;
    if (m_nextGeneration == 0) m_nextGeneration = 1;   // 0 marks a slot that never finished anything
    // The request carries a bare pointer; the clip argument, then the slot, keeps the clip alive
    // while Mix uses it.
    Request request {Op::Start, index, generation, 0.f, clip.get(), settings};
    // The slot is claimed only after the push succeeds, so a full queue leaves it free.
    if (!Push(request)) return {};
    free->clip = std::move(clip);
    free->generation = generation;
    free->busy = true;
    free->stopped = false;
    return VoiceId {static_cast<uint16_t>(index + 1), generation};
}

void AudioMixer::Send(VoiceId voice, Op op, float value) {
    if (Live(voice)) Push(Request {op, static_cast<uint16_t>(voice.slot1 - 1), voice.generation, value, nullptr, {}});
}

void AudioMixer::Stop(VoiceId voice) {
    if (!Live(voice)) return;
    // Marked stopped only if the request was queued; otherwise the voice plays on and its id stays
    // live. The slot stays busy either way, since Mix may still be reading the clip.
    if (Push(Request {Op::Stop, static_cast<uint16_t>(voice.slot1 - 1), voice.generation, 0.f, nullptr, {}})) {
        m_slots[voice.slot1 - 1u].stopped = true;
    }
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) { Send(voice, Op::Pause, paused ? 1.f : 0.f); }
void AudioMixer::SetVolume(VoiceId voice, float volume) { Send(voice, Op::Volume, volume); }
void AudioMixer::SetPitch(VoiceId voice, float pitch) { Send(voice, Op::Pitch, pitch); }
void AudioMixer::SetLoop(VoiceId voice, bool loop) { Send(voice, Op::Loop, loop ? 1.f : 0.f); }

bool AudioMixer::IsActive(VoiceId voice) const { return Live(voice) != nullptr; }

int AudioMixer::ActiveVoices() const {
    int count = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        count += IsActive(VoiceId {static_cast<uint16_t>(i + 1), m_slots[i].generation});
    }
    return count;
}

void AudioMixer::SetMasterVolume(float volume) {
    // The plain copy answers the getter; the atomic is what Mix reads, at its next call.
    m_masterVolume = Unit(volume);
    m_masterGain.store(m_masterVolume, std::memory_order_relaxed);
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    const auto g = static_cast<size_t>(group);
    m_groupVolume[g] = Unit(volume);
    m_groupGain[g].store(m_groupVolume[g], std::memory_order_relaxed);
}

void AudioMixer::Collect() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        // The acquire pairs with the release in Finish: Mix is done with the samples before the
        // clip is let go.
        if (slot.busy && m_finished[i].load(std::memory_order_acquire) == slot.generation) {
            slot.clip.reset();
            slot.busy = false;
            slot.stopped = false;
        }
    }
}

// ------------------------------------------------------------------------------------------------ audio thread

void AudioMixer::Finish(Voice& voice, size_t slot) {
    voice.active = false;
    voice.data = nullptr;
    // Release: the game thread may free the clip as soon as it sees this.
    m_finished[slot].store(voice.generation, std::memory_order_release);
}

void AudioMixer::Apply(const Request& request) {
    Voice& voice = m_voices[request.slot];
    if (request.op == Op::Start) {
        voice.data = request.clip->Data();
        voice.length = request.clip->Length();
        voice.position = 0;
        voice.step = StepFor(request.settings.pitch);
        voice.volume = Unit(request.settings.volume);
        voice.group = request.settings.group;
        voice.loop = request.settings.loop;
        voice.paused = request.settings.paused;
        voice.generation = request.generation;
        voice.active = true;
        return;
    }
    if (!voice.active || voice.generation != request.generation) return;   // it ended before the request came
    switch (request.op) {
    case Op::Stop: Finish(voice, request.slot); break;
    case Op::Pause: voice.paused = request.value != 0.f; break;
    case Op::Volume: voice.volume = Unit(request.value); break;
    case Op::Pitch: voice.step = StepFor(request.value); break;
    case Op::Loop: voice.loop = request.value != 0.f; break;
    case Op::Start: break;
    }
}

void AudioMixer::ApplyRequests() {
    // Requests pushed after this load wait for the next call.
    const size_t tail = m_queueTail.load(std::memory_order_acquire);
    size_t head = m_queueHead.load(std::memory_order_relaxed);
    for (; head != tail; ++head) Apply(m_queue[head % kQueueCapacity]);
    m_queueHead.store(head, std::memory_order_release);
}

void AudioMixer::Mix(float* out, int frames) {
    ApplyRequests();
    std::fill(out, out + frames, 0.f);
    const float master = m_masterGain.load(std::memory_order_relaxed);
    std::array<float, kAudioGroupCount> groupGain;
    // Read once per call, so a volume change takes effect between buffers, not within one.
    for (size_t g = 0; g < kAudioGroupCount; ++g) groupGain[g] = m_groupGain[g].load(std::memory_order_relaxed) * master;

    for (size_t v = 0; v < m_voices.size(); ++v) {
        Voice& voice = m_voices[v];
        if (!voice.active || voice.paused) continue;
        const float gain = voice.volume * groupGain[static_cast<size_t>(voice.group)];
        const float* data = voice.data;
        const uint64_t length = voice.length;
        const uint64_t end = length << 32;
        uint64_t position = voice.position;
        const uint64_t step = voice.step;
        for (int n = 0; n < frames; ++n) {
            // Checked before each read, because a high pitch can step several samples past the end
            // at once.
            if (position >= end) {
                if (!voice.loop) {
                    Finish(voice, v);
                    break;
                }
                // Modulo, not one subtraction: at pitch 8 a 3-sample clip goes from 0 to 8 and
                // must land on 2. The fraction is kept too.
                position %= end;
            }
            const uint64_t i = position >> 32;
            // The low 32 bits scaled to 0..1. At position 2.25, samples 0.4 and 0.8 blend to 0.5.
            const float frac = static_cast<float>(position & (kOne - 1)) * (1.f / 4294967296.f);
            const float a = data[i];
            // Past the last sample a looping clip continues into its start, anything else into silence.
            const float b = i + 1 < length ? data[i + 1] : (voice.loop ? data[0] : 0.f);
            out[n] += (a + (b - a) * frac) * gain;
            position += step;
        }
        voice.position = position;
        // A clip that ends exactly at the buffer's end is done now, not one buffer later.
        if (voice.active && !voice.loop && position >= end) Finish(voice, v);
    }
    // Applied to the finished sum, since voices that are each in range can add up to more than 1.
    for (int n = 0; n < frames; ++n) out[n] = Limit(out[n]);
}

// Mix reads a looping voice at (position + n * step) mod end for n = 0 .. frames - 1 and leaves it one step past
// the last of those; a voice that does not loop simply moves frames steps and ends once it is past its end.
void AudioMixer::Advance(int frames) {
    ApplyRequests();
    // Also guards the loop formula below, where count - 1 would wrap round for zero frames.
    if (frames <= 0) return;
    const auto count = static_cast<uint64_t>(frames);
    for (size_t v = 0; v < m_voices.size(); ++v) {
        Voice& voice = m_voices[v];
        if (!voice.active || voice.paused) continue;
        const uint64_t end = voice.length << 32;
        if (voice.loop) {
            // With length 4, position 3, step 1.5 and 3 frames, Mix reads at 3, 0.5 and 2 and
            // leaves 3.5; here (3 + 2 * 1.5) % 4 + 1.5 is also 3.5.
            voice.position = (voice.position + (count - 1) * voice.step) % end + voice.step;
            continue;
        }
        voice.position += count * voice.step;
        if (voice.position >= end) Finish(voice, v);
    }
}

// Samples up to the knee pass unchanged; above it the curve bends smoothly toward full scale, so a chord of loud
// effects (a chop with its loot and a hit) stays below 1 instead of clipping into a crackle.
float AudioMixer::Limit(float sample) {
    constexpr float kKnee = 0.8f;
    const float level = std::abs(sample);
    // Negated so that NaN, which fails every comparison, enters this branch and becomes 0.
    // Infinity goes on and comes out as ±1.
    if (!(level > kKnee)) return std::isfinite(sample) ? sample : 0.f;
    // The curve leaves the knee with slope 1, so there is no corner there. A level of 1.0 comes
    // out at about 0.95.
    const float bent = kKnee + (1.f - kKnee) * std::tanh((level - kKnee) / (1.f - kKnee));
    return std::copysign(std::min(bent, 1.f), sample);
}

}  // namespace engine
