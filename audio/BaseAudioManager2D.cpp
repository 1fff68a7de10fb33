/*
 * Plays one-shot effects as mixer voices, looping effects as audio sources and a single music
 * track, driven by direct calls and by bus events. A sound id becomes a handle that indexes both
 * the table and the parallel vectors sized in Awake for loops, cooldowns and per-frame counts.
 * One-shots pass through PlaySound, which needs the audio system found in OnEnable, and LateUpdate
 * drops the voices that have ended. Requests about music are kept as flags, and ApplyMusicState
 * turns those flags into the state of the source, first from Start.
 */
#include "audio/BaseAudioManager2D.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Fields.h"
#include "engine/scene/ProcessState.h"
#include "engine/time/Time.h"

#include <cassert>
#include <cmath>

namespace game {

namespace {
constexpr const char* kOpenMessageBoxInfo = "open_messagebox_info";
constexpr const char* kOpenMessageBoxError = "open_messagebox_error";
constexpr const char* kSkinUnlock = "skin_unlock";
constexpr const char* kSkinEquip = "skin_equip";
constexpr const char* kOpenWindow = "open_window";
constexpr const char* kCloseWindow = "close_window_or_messagebox";

// Holds the instance in a function-local static, built on the first Get(). The constructor
// registers a reset that empties the reference. The callback reaches the object through Get(), so
// it must run only after construction has finished: entering Get() again during the initialisation
// is undefined.
struct BaseAudioStatics {
    engine::Ref<BaseAudioManager2D> instance;
    BaseAudioStatics() {
        engine::ProcessState::AddReset([] { Get().instance.Reset(); });
    }
    static BaseAudioStatics& Get() {
        static BaseAudioStatics statics;
        return statics;
    }
};
}  // namespace

void BaseAudioManager2D::Describe(engine::Fields<BaseAudioManager2D>& f) {
    f("m_soundTable", &BaseAudioManager2D::m_soundTable);
}

BaseAudioManager2D* BaseAudioManager2D::InstanceBase() { return BaseAudioStatics::Get().instance.Get(); }

bool BaseAudioManager2D::IsAllowedToPlaySounds() const { return GetWorld().GetTime().HasFocus(); }

// ------------------------------------------------------------------------------------------------ life cycle

void BaseAudioManager2D::Awake() {
    assert(!InstanceBase() && "a second audio manager is a designer error");
    BaseAudioStatics::Get().instance = this;

    // Looked up before any looping effect adds a source of its own to this object, so the source
    // found here is not one of the loops.
    engine::AudioSource* music = GetComponent<engine::AudioSource>();
    if (!music) music = &GetGameObject().AddComponent<engine::AudioSource>();
    m_musicAudioSource = music;
    // The manager decides when the music plays: it keeps the designer's play-on-enable as the wish to hear it,
    // so the settings and the ad pauses can stop and resume it.
    m_musicWanted = music->m_playOnEnable || music->IsPlaying();
    music->m_playOnEnable = false;
    // Started again in Start, once the settings can say whether it may play: an object made in the middle of a
    // frame would otherwise sound for that frame.
    music->Stop();
    music->m_group = engine::AudioGroup::Music;
    music->SetLoop(true);

    // Handles index these vectors without a bounds check of their own. They rely on Entry
    // accepting only positions in the table, so the table must not grow after this point.
    const size_t entries = m_soundTable ? m_soundTable->m_dataArray.size() : 0;
    m_loopAudioSources.assign(entries, {});
    m_soundMetas.assign(entries, {});
    m_framePlays.assign(entries, {});
    m_audioSourceList.reserve(kOneShotCapacity);
    // The same engine seed gives the same sequence of variations. Without a current engine the
    // generator keeps its initial state.
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) m_random.Seed(engine->Options().seed ^ 0xA0D10u);

    // The order must match the field order of BusSounds, because this is positional
    // initialisation. An id the table lacks yields handle 0, and its reaction is then silent.
    m_busSounds = BusSounds {Resolve(kOpenMessageBoxInfo), Resolve(kOpenMessageBoxError), Resolve(kSkinUnlock),
                             Resolve(kSkinEquip),          Resolve(kOpenWindow),          Resolve(kCloseWindow)};
    for (uint32_t id : {MessageBoxEvent::ID, UIWindowStateEvent::ID, UIMessageBoxClickedEvent::ID,
                        SkinUnlockedEvent::ID, SkinEquippedEvent::ID, AdMediationRewardedAdShownEvent::ID,
                        AdMediationUnrewardedAdShownEvent::ID, AdMediationClosedAdEvent::ID}) {
        Listen(id);
    }
}

// Focus is read directly because the subscription is dropped while disabled, so a change in that
// time would have gone unnoticed. Bus listeners stay registered, which keeps the ad flag current
// across a disable.
void BaseAudioManager2D::OnEnable() {
    m_system = engine::AudioSystem::Find();
    engine::Time& time = GetWorld().GetTime();
    m_pausedForFocus = !time.HasFocus();
    m_onFocus = time.OnFocusChanged.Subscribe([this](bool hasFocus) { SetMusicPaused(m_pausedForFocus, !hasFocus); });
    // Enabled again after a pause of the object: its music source stopped with it. The first time, Start decides.
    if (m_hasStarted) ApplyMusicState();
}

void BaseAudioManager2D::Start() {
    m_hasStarted = true;
    ApplyMusicState();
}

void BaseAudioManager2D::LateUpdate() {
    if (!m_system) return;
    const engine::AudioMixer& mixer = m_system->Mixer();
    // Walks backwards so that an erase shifts only elements already visited.
    for (size_t i = m_audioSourceList.size(); i-- > 0;) {
        if (!mixer.IsActive(m_audioSourceList[i])) m_audioSourceList.erase(m_audioSourceList.begin() + std::ptrdiff_t(i));
    }
}

void BaseAudioManager2D::OnDisable() {
    // Must come before m_system is cleared, since the voices are stopped through its mixer. With
    // m_system null, PlaySound returns false, so bus events start no effects while the manager is
    // disabled.
    StopOneShots();
    m_onFocus.Reset();
    m_system = nullptr;
}

void BaseAudioManager2D::OnDestroy() {
    for (uint32_t id : m_listening) EventManager::RemoveListener(this, id);
    m_listening.clear();
    // Clears the slot only when it still refers to this manager, leaving any other instance in
    // place.
    if (InstanceBase() == this) BaseAudioStatics::Get().instance.Reset();
}

void BaseAudioManager2D::Listen(uint32_t eventId) {
    EventManager::AddListener(this, eventId);
    m_listening.push_back(eventId);
}

// ------------------------------------------------------------------------------------------------ effects

SoundHandle BaseAudioManager2D::Resolve(std::string_view soundId) const {
    const int index = m_soundTable ? m_soundTable->IndexOf(soundId) : -1;
    // A missing entry, -1, becomes 0, the empty handle; table index 4 becomes 5.
    return SoundHandle {static_cast<uint32_t>(index + 1)};
}

const SoundData* BaseAudioManager2D::Entry(SoundHandle sound) const {
    // Handles are one-based, so a value equal to the table size is still valid: with 10 entries, 1
    // to 10 pass and 11 gives null. Rejecting 0 first keeps the unsigned subtraction below from
    // wrapping.
    if (!sound || !m_soundTable || sound.index1 > m_soundTable->m_dataArray.size()) return nullptr;
    return &m_soundTable->m_dataArray[sound.index1 - 1];
}

const SoundData* BaseAudioManager2D::GetSoundData(std::string_view soundId) const { return Entry(Resolve(soundId)); }

bool BaseAudioManager2D::PlaySound(SoundHandle sound) {
    if (!IsAllowedToPlaySounds()) return false;
    const SoundData* entry = Entry(sound);
    if (!entry || !m_system) return false;
    engine::AudioMixer& mixer = m_system->Mixer();
    // The push_back below would reallocate once size reaches capacity, so ended voices are removed
    // first instead of waiting for LateUpdate.
    if (m_audioSourceList.size() == m_audioSourceList.capacity()) {
        // Voices that ended since the last clean-up; the mixer never has more than half the room alive.
        std::erase_if(m_audioSourceList, [&](engine::VoiceId v) { return !mixer.IsActive(v); });
    }
    FramePlays& plays = m_framePlays[sound.index1 - 1];
    const int64_t frame = GetWorld().GetTime().FrameCount();
    // The counter is reset lazily, on the first play of an id in a new frame, so no per-frame
    // sweep over the table is needed.
    if (plays.frame != frame) plays = FramePlays {frame, 0};
    // The k-th play in a frame adds sqrt(k) - sqrt(k - 1) of the volume: n plays sum to sqrt(n) times one.
    const auto k = static_cast<float>(plays.count + 1);
    engine::VoiceSettings settings;
    // At table volume 0.8, three plays in one frame get about 0.8, 0.331 and 0.254, which sum to
    // 1.386, or 0.8 times sqrt(3).
    settings.volume = entry->m_volume * (std::sqrt(k) - std::sqrt(k - 1.f));
    // A pitch variation of 0.1 gives a pitch from 0.9 to 1.1. A volume variation of 0.2 multiplies
    // the volume by 0.8 to 1.
    if (entry->m_pitchVariation > 0.f) {
        settings.pitch = 1.f + m_random.Range(-entry->m_pitchVariation, entry->m_pitchVariation);
    }
    // Only ever quieter, so the table's volume stays the ceiling the mix was mastered to.
    if (entry->m_volumeVariation > 0.f) settings.volume *= 1.f - m_random.Range(0.f, entry->m_volumeVariation);
    settings.group = engine::AudioGroup::Sfx;
    const engine::VoiceId voice = mixer.Play(entry->m_clip.Shared(), settings);
    if (!voice) return false;
    // Counted only once the mixer has granted a voice, so a refused play neither quietens the next
    // one nor makes StartedThisFrame true.
    ++plays.count;
    m_audioSourceList.push_back(voice);
    return true;
}

bool BaseAudioManager2D::StartedThisFrame(SoundHandle sound) const {
    if (!Entry(sound)) return false;
    const FramePlays& plays = m_framePlays[sound.index1 - 1];
    return plays.frame == GetWorld().GetTime().FrameCount() && plays.count > 0;
}

bool BaseAudioManager2D::PlaySoundWithCooldown(SoundHandle sound, float cooldown) {
    if (!Entry(sound)) return false;
    SoundMeta& meta = m_soundMetas[sound.index1 - 1];
    const double now = GetWorld().GetTime().UnscaledTime();
    // The test uses the stored cooldown; the argument applies from the next call on. After a play
    // at 10.0 with cooldown 0.5, a call at 10.3 is refused and one at 10.5 may pass. The initial
    // cooldown of 0 lets the first call through.
    if (now - meta.lastTimePlayed < meta.cooldown) return false;
    // A failed play leaves the record untouched, so the caller can try again at once.
    if (!PlaySound(sound)) return false;
    meta.lastTimePlayed = now;
    meta.cooldown = cooldown;
    return true;
}

void BaseAudioManager2D::StopOneShots() {
    if (m_system) {
        for (engine::VoiceId v : m_audioSourceList) m_system->Mixer().Stop(v);
    }
    m_audioSourceList.clear();
}

// ------------------------------------------------------------------------------------------------ looping effects

void BaseAudioManager2D::StartLoopSound(std::string_view soundId) {
    // Permission is checked only when starting; a loop already running is not stopped here when
    // focus is lost.
    if (!IsAllowedToPlaySounds()) return;
    const SoundHandle sound = Resolve(soundId);
    const SoundData* entry = Entry(sound);
    if (!entry) return;
    engine::Ref<engine::AudioSource>& slot = m_loopAudioSources[sound.index1 - 1];
    engine::AudioSource* source = slot.Get();
    // The source stays on the manager's object after StopLoopSound, so later starts reuse it
    // instead of adding a component each time. It is fully configured before Play.
    if (!source) {
        source = &GetGameObject().AddComponent<engine::AudioSource>();
        source->m_clip = entry->m_clip;
        source->m_volume = entry->m_volume;
        source->m_loop = true;
        source->m_group = engine::AudioGroup::Sfx;
        slot = source;
        source->Play();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

void BaseAudioManager2D::StopLoopSound(std::string_view soundId) {
    const SoundHandle sound = Resolve(soundId);
    if (!Entry(sound)) return;
    if (engine::AudioSource* source = m_loopAudioSources[sound.index1 - 1].Get()) source->Stop();
}

bool BaseAudioManager2D::IsLoopSoundPlaying(std::string_view soundId) const {
    const SoundHandle sound = Resolve(soundId);
    if (!Entry(sound)) return false;
    const engine::AudioSource* source = m_loopAudioSources[sound.index1 - 1].Get();
    return source && source->IsPlaying();
}

// ------------------------------------------------------------------------------------------------ music

void BaseAudioManager2D::PlayMusic(std::string_view soundId) {
    const SoundData* entry = Entry(Resolve(soundId));
    if (!entry) {
        StopMusic();
        return;
    }
    engine::AudioSource* music = m_musicAudioSource.Get();
    if (!music) return;
    const bool sameClip = music->m_clip.Get() == entry->m_clip.Get();
    // A wanted track is not restarted, even while paused. With music disabled the source is
    // neither playing nor paused, so the last test covers that case, and enabling starts the track
    // later. After StopMusic the wanted flag is false, so the same clip begins again.
    if (sameClip && m_musicWanted && (music->IsPlaying() || music->IsPaused() || !m_musicEnabled)) return;
    music->Stop();
    music->m_clip = entry->m_clip;
    music->SetVolume(entry->m_volume);
    m_musicWanted = true;
    ApplyMusicState();
}

void BaseAudioManager2D::StopMusic() {
    m_musicWanted = false;
    if (engine::AudioSource* music = m_musicAudioSource.Get()) music->Stop();
}

void BaseAudioManager2D::SetMusicEnabled(bool on) {
    if (on == m_musicEnabled) return;
    m_musicEnabled = on;
    ApplyMusicState();
}

bool BaseAudioManager2D::IsMusicPlaying() const {
    const engine::AudioSource* music = m_musicAudioSource.Get();
    return music && music->IsPlaying();
}

// The reference binds to one of the two pause flags, so each cause changes its own flag and cannot
// cancel the other.
void BaseAudioManager2D::SetMusicPaused(bool& reason, bool paused) {
    reason = paused;
    ApplyMusicState();
}

// The music's state follows three wishes: wanted (PlayMusic/StopMusic), enabled (the setting) and not paused
// (focus, full-screen ads). Either pause reason alone keeps it paused.
void BaseAudioManager2D::ApplyMusicState() {
    engine::AudioSource* music = m_musicAudioSource.Get();
    if (!music) return;
    if (music->Enabled() != m_musicEnabled) music->SetEnabled(m_musicEnabled);   // disabling stops it
    if (!m_musicEnabled || !m_musicWanted) return;
    // Play is skipped for a paused source, which should continue through UnPause. A source started
    // while a pause reason holds is paused again within this call, ready to be released when the
    // last reason clears.
    if (!music->IsPlaying() && !music->IsPaused()) music->Play();
    if (m_pausedForFocus || m_pausedForAd) {
        music->Pause();
    } else {
        music->UnPause();
    }
}

// ------------------------------------------------------------------------------------------------ bus

void BaseAudioManager2D::OnEvent(const BaseEvent& event) {
    switch (event.id) {
    case AdMediationRewardedAdShownEvent::ID:
    // Both kinds of ad share one flag, not a count, so a single closed event clears it.
    case AdMediationUnrewardedAdShownEvent::ID: SetMusicPaused(m_pausedForAd, true); break;
    case AdMediationClosedAdEvent::ID: SetMusicPaused(m_pausedForAd, false); break;
    case MessageBoxEvent::ID: {
        const auto& box = *event.As<MessageBoxEvent>();
        if (box.isOpening) PlaySound(box.isError ? m_busSounds.openMessageBoxError : m_busSounds.openMessageBoxInfo);
        break;
    }
    case SkinUnlockedEvent::ID: PlaySound(m_busSounds.skinUnlock); break;
    case SkinEquippedEvent::ID:
        // A skin bought and put on in one moment is heard once: the unlock's chime stands for both, and the two
        // over the button's click would crowd the mix bus's headroom.
        if (!StartedThisFrame(m_busSounds.skinUnlock)) PlaySound(m_busSounds.skinEquip);
        break;
    case UIWindowStateEvent::ID: {
        const auto& window = *event.As<UIWindowStateEvent>();
        if (window.soundsEnabled) PlaySound(window.isOpening ? m_busSounds.openWindow : m_busSounds.closeWindow);
        break;
    }
    default: break;   // UIMessageBoxClickedEvent: registered, no sound of its own
    }
}

}  // namespace game
