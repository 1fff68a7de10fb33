/*
 * Checks the audio manager by what the mixer puts out: each test sound has its own pitch, so the
 * pitch of the last mixed frame tells which sound is playing, and its peak tells how loud. The
 * fixture builds a world with a real game manager and save record, and the tests change the
 * settings in that record as the game would. A test then makes a manager, calls it or raises an
 * event on the bus, and plays frames to hear the result. Frames last 1/60 s, so clip lengths,
 * cooldowns and fades are counted in frames.
 */
#include "audio/AudioManager.h"
#include "audio/TestSounds.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/testing/FileFaults.h"
#include "engine/ui/UIComponents.h"
#include "game/flow/FlowContent.h"
#include "game/flow/GameManager.h"
#include "save/manager/SaveManagerContent.h"

#include <functional>

namespace game {
namespace {

using testing::ManagerSounds;
using testing::Named;
using testing::Peak;

// The manager as the game places it: the music source and the manager on one object. The music source names
// music_a, played only when `playMusic` is set.
std::string ManagerTemplate(bool playMusic, const char* managerType = "AudioManager") {
    // The doubled braces are literal JSON braces to fmt; the two single pairs take the play flag
    // and the manager's type.
    return fmt::format(R"({{"object": {{"name": "Audio", "components": [
        {{"type": "AudioSource", "m_clip": "clips/music_a", "m_playOnEnable": {}}},
        {{"type": "{}", "m_soundTable": "sounds/table"}}]}}}})",
                       playMusic ? "true" : "false", managerType);
}

// The audio manager reads the player's settings from the running game's record: a game manager with its save
// in a fresh data folder, past its first frame (its complaints about the services these tests leave out are
// cleared).
class AudioManagerTest : public engine::TestWorld {
protected:
    // Order matters here: the component and data types are registered before any content that uses
    // them, and the extra sounds join m_sounds before the table is built from it. The game starts
    // last, when all it refers to is in place.
    AudioManagerTest() {
        engine::PlatformOptions platform;
        platform.dataDir = m_dataDir.Path();
        GetEngine().AddSystem(std::make_unique<engine::Platform>(platform));
        engine::RegisterUIContent(Content());
        RegisterFlowContent(Content());
        RegisterSaveManagerContent(Content());
        engine::RegisterAudioDataTypes(Content());
        engine::RegisterAudioComponents(Content().Components());
        RegisterGameAudioContent(Content());
        Content().Components().Register<BaseAudioManager2D>("BaseAudioManager2D");
        m_sounds.push_back({"step", 6000, 0.1f, 0.2f});   // repeats vary in pitch
        m_sounds.push_back({"thud", 3000, 0.1f, 0.f, 0.f, 0.3f});   // and in loudness
        m_sounds.push_back({"thud_steady", 3000, 0.1f});
        // No device and no capture file, yet each frame must still be mixed, because Heard and
        // Level read its samples.
        m_audio = &GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions {.useDevice = false, .capture = {}, .mixUnheard = true}));
        testing::AddSoundTable(m_sounds, [this](const std::string& name, const std::string& json) {
            AddContent(name, json);
        });
        StartGame();
    }

    // The live record, so a change counts from the manager's next look at it. It must not be
    // called once the game manager is destroyed, as SaveRecord is null then.
    Settings& RecordSettings() { return GameManager::SaveRecord()->m_settings; }

    // The component is fetched by its base class, so this serves both manager types. Awake has run
    // when it returns, but Start waits for the next frame, which is why many tests play one first.
    BaseAudioManager2D& Manager(bool playMusic = false, const char* type = "AudioManager") {
        engine::GameObject& object = engine::Instantiate(*AddTemplate("audio", ManagerTemplate(playMusic, type)));
        return *object.GetComponent<BaseAudioManager2D>();
    }
    // The cast holds only because Manager makes an AudioManager unless told otherwise.
    AudioManager& Game(bool playMusic = false) { return static_cast<AudioManager&>(Manager(playMusic)); }

    // What the next frame sounds like: the id whose pitch is heard, "" for silence.
    std::string Heard() {
        // Each call plays a frame, so it moves clips, fades and cooldowns on by 1/60 s. A sound
        // started just before the call is heard in that very frame.
        Frames(1);
        return Named(m_audio->LastFrameSamples(), m_sounds);
    }
    // The peak of the next frame; like Heard, it moves time on.
    float Level() {
        Frames(1);
        return Peak(m_audio->LastFrameSamples());
    }
    // Counts the music source from the template plus one source for each loop id started so far.
    // One-shots are counted by OneShotCount instead.
    int SourcesOn(const engine::Component& c) {
        std::vector<engine::AudioSource*> sources;
        c.GetGameObject().GetComponents(sources);
        return static_cast<int>(sources.size());
    }

    // Filled before the sound table is made and used again by Heard to turn a pitch back into an
    // id, so both see the same list.
    std::vector<testing::TestSound> m_sounds = ManagerSounds();
    engine::AudioSystem* m_audio = nullptr;
    engine::GameObject* m_game = nullptr;

private:
    // The smallest game that starts: one player level, one main level and four loot types. The
    // loot templates come first because the tuning names them, and each per-type list needs its
    // four entries.
    void StartGame() {
        for (const char* kind : {"Wood", "Stone", "Gold", "GoldBar"}) {
            AddContent(std::string("loot/") + kind, std::string(R"({"object": {"name": ")") + kind + R"("}})");
        }
        AddContent("tuning", R"({"data": "GameManagerData", "values": {
            "m_playerStatsByLevel": [{"movementSpeed": 1, "lootValue": 0, "maxHealth": 100, "strength": 10,
                                      "lootCapacity": 20}],
            "m_playerUpgradeCostByLevel": [0], "m_playerLevelCount": 1,
            "m_mainLevelDataArray": [{"mainBuildingUUID": "hall0"}],
            "m_lootPrefabsByType": ["loot/Wood", "loot/Stone", "loot/Gold", "loot/GoldBar"],
            "m_lootIconsByType": ["ui/circle", "ui/circle", "ui/circle", "ui/circle"],
            "m_buffChances": [0, 0, 0, 0], "m_buffNames": ["a", "b", "c", "d"]}})");
        m_game = &engine::Instantiate(*AddTemplate("game", R"({"object": {"name": "Game", "components": [
            {"type": "GameManager", "m_data": "tuning"}]}})"));
        Frames(1);
        // Tests that count warnings and errors must start from zero, without those of the game's
        // own start.
        m_log.Clear();
    }

    engine::testing::TemporaryFolder m_dataDir;
};

// ------------------------------------------------------------------------------------------------ bus reactions

struct BusCase {
    // One event and the sound it should make; an empty heard means silence.
    const char* name;
    std::function<void()> raise;
    const char* heard;
};

class AudioManagerBus : public AudioManagerTest, public ::testing::WithParamInterface<BusCase> {};

// The music is left off here, so whatever is heard comes from the event alone. The frame before
// the event lets the manager start.
TEST_P(AudioManagerBus, PlaysTheEventsSound) {
    Game();
    Frames(1);
    GetParam().raise();
    EXPECT_EQ(Heard(), GetParam().heard);
}

// Keeps copies of the arguments and builds the event only when the test calls the function, as the
// cases themselves are set up before any world exists. Text is passed as std::string so that the
// copy owns it.
template <class E, class... A> std::function<void()> Raise(A... args) {
    return [=] { EventManager::ProcessEventNow(E(args...)); };
}

INSTANTIATE_TEST_SUITE_P(Bus, AudioManagerBus, ::testing::Values(
    BusCase {"message_box_opens", Raise<MessageBoxEvent>(true, false, 1), "open_messagebox_info"},
    BusCase {"error_box_opens", Raise<MessageBoxEvent>(true, true, 1), "open_messagebox_error"},
    BusCase {"message_box_closes_silently", Raise<MessageBoxEvent>(false, true, 1), ""},
    BusCase {"message_box_answer_is_silent", Raise<UIMessageBoxClickedEvent>(2), ""},
    BusCase {"window_opens", Raise<UIWindowStateEvent>(true, true, std::string("Settings"), nullptr), "open_window"},
    BusCase {"window_closes", Raise<UIWindowStateEvent>(false, true, std::string("Settings"), nullptr),
             "close_window_or_messagebox"},
    BusCase {"window_without_sounds_opens_silently",
             Raise<UIWindowStateEvent>(true, false, std::string("MessageBox"), nullptr), ""},
    BusCase {"window_without_sounds_closes_silently",
             Raise<UIWindowStateEvent>(false, false, std::string("MessageBox"), nullptr), ""},
    BusCase {"skin_unlocked", Raise<SkinUnlockedEvent>(3, std::string("rv")), "skin_unlock"},
    BusCase {"skin_equipped", Raise<SkinEquippedEvent>(3), "skin_equip"},
    BusCase {"skin_bought_and_put_on_chimes_once", [] {
                 // Both events are drained in one go, unlock first. Each has a sound of its own,
                 // but only the unlock's may be heard, or buying a skin would chime twice.
                 EventManager::QueueEvent(std::make_shared<SkinUnlockedEvent>(3, std::string("buy")));
                 EventManager::QueueEvent(std::make_shared<SkinEquippedEvent>(3));
                 EventManager::Process(1.0);
             },
             "skin_unlock"},
    BusCase {"construction_finished", Raise<Event_ConstructionFinished>(std::string("Bridge_1")),
             "construction_finished"},
    BusCase {"building_upgraded", Raise<Event_BuildingUpgrade>(0, 1, std::string("Townhall")), "building_upgrade"},
    BusCase {"loot_miner_upgraded", Raise<Event_LootMinerUpgrade>(0, 1, std::string("Mine"), false),
             "loot_miner_upgrade"},
    BusCase {"player_upgraded", Raise<Event_PlayerUpgrade>(0, 1, std::string("Strength"), false), "player_upgrade"},
    BusCase {"level_loaded", Raise<LoadingScenePrefabEvent>(0, 1, true), "level_start"},
    BusCase {"level_unloading_is_silent", Raise<LoadingScenePrefabEvent>(0, 1, false), ""},
    BusCase {"queued_event_sounds_when_drained", [] {
                 // The bus has two ways in, and this case takes the queued one: the sound must
                 // come from draining the queue just as it does from an immediate event.
                 EventManager::QueueEvent(std::make_shared<SkinEquippedEvent>(1));
                 EventManager::Process(1.0);
             },
             "skin_equip"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------ settings

TEST_F(AudioManagerTest, EffectsOffStartNothingWhileTheMusicFollowsItsOwnSetting) {
    AudioManager& audio = Game();
    Frames(1);
    // Started while effects are still on, to show below that the setting stops new sounds but not
    // running ones.
    audio.StartLoopSound("loop_hum");
    RecordSettings().sfxOn = false;
    EXPECT_FALSE(audio.PlaySound("tick"));
    audio.StartLoopSound("open_window");
    EXPECT_FALSE(audio.IsLoopSoundPlaying("open_window"));
    EXPECT_EQ(SourcesOn(audio), 2) << "the music and the loop started before";
    EXPECT_EQ(Heard(), "loop_hum") << "a loop already playing keeps playing";
    // Out of the way, so that only the music is left to hear.
    audio.StopLoopSound("loop_hum");

    audio.PlayMusic("music_b");
    EXPECT_EQ(Heard(), "music_b");
    // Nothing tells the manager of the change. Its Update reads the record in the frame that Heard
    // plays, so that same frame must already be silent.
    RecordSettings().musicOn = false;
    EXPECT_EQ(Heard(), "") << "silent within a frame";
    EXPECT_FALSE(audio.IsMusicPlaying());
    RecordSettings().musicOn = true;
    EXPECT_EQ(Heard(), "music_b") << "the music that was wanted comes back";
}

TEST_F(AudioManagerTest, MusicSwitchedOffBeforeTheFirstFrameNeverStarts) {
    // Set before the manager exists, since the template's source is marked to play as soon as it
    // is enabled.
    RecordSettings().musicOn = false;
    AudioManager& audio = Game(true);
    EXPECT_FALSE(audio.MusicSource()->IsPlaying()) << "not even until the manager's first frame";
    EXPECT_EQ(Heard(), "");
    RecordSettings().musicOn = true;
    Frames(1);
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(AudioManagerTest, WithoutAGameManagerANewRecordsSettingsApply) {
    RecordSettings().sfxOn = false;
    RecordSettings().musicOn = false;
    AudioManager& audio = Game(true);
    Frames(1);
    ASSERT_FALSE(audio.PlaySound("tick"));
    // Destroyed at once rather than at a frame's end, so the record is already gone at the next
    // line. The effects answer changes immediately, while the music needs one more frame for
    // Update to switch it on.
    GetWorld().DestroyImmediate(*m_game);
    ASSERT_EQ(GameManager::SaveRecord(), nullptr);
    EXPECT_TRUE(audio.PlaySound("tick"));
    Frames(1);
    EXPECT_TRUE(audio.IsMusicPlaying());
}

// ------------------------------------------------------------------------------------------------ effects

struct UnknownIdCase {
    const char* name;
    const char* id;
};

// The ids are empty, unrelated, or nearly "tick" (other case, a trailing space, cut short), so the
// lookup has to match exactly. A miss is quiet: no sound, no source and no log line.
class AudioManagerUnknownId : public AudioManagerTest, public ::testing::WithParamInterface<UnknownIdCase> {};

TEST_P(AudioManagerUnknownId, PlaysNothingAndSaysNothing) {
    AudioManager& audio = Game(true);
    Frames(1);
    const std::string id = GetParam().id;
    EXPECT_FALSE(audio.PlaySound(id));
    EXPECT_FALSE(audio.PlaySoundWithCooldown(id, 1.f));
    audio.StartLoopSound(id);
    EXPECT_EQ(audio.GetSoundData(id), nullptr);
    EXPECT_EQ(audio.OneShotCount(), 0u);
    EXPECT_EQ(SourcesOn(audio), 1) << "no looping source was made";
    EXPECT_EQ(Heard(), "music_a");
    // Unlike the effect calls, which leave everything as it was, this one has an effect: the music
    // playing until now stops.
    audio.PlayMusic(id);
    EXPECT_EQ(Heard(), "") << "an unknown or empty music id stops the music";
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Ids, AudioManagerUnknownId, ::testing::Values(
    UnknownIdCase {"empty", ""}, UnknownIdCase {"unknown", "nope"}, UnknownIdCase {"other_case", "TICK"},
    UnknownIdCase {"trailing_space", "tick "}, UnknownIdCase {"prefix", "tic"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, CooldownRunsOnUnscaledTimeAndOnlySuccessfulPlaysCount) {
    AudioManager& audio = Game();
    GetTime().SetTimeScale(0.f);   // a paused game: the cooldown still runs out
    EXPECT_TRUE(audio.PlaySoundWithCooldown("tick", 0.5f));
    // 6 frames are 0.1 s, well inside the 0.5 s cooldown. With the 25 below it makes 31 frames,
    // about 0.517 s; 30 would land on the limit itself, where rounding could decide.
    Frames(6);   // 0.1 s
    EXPECT_FALSE(audio.PlaySoundWithCooldown("tick", 0.5f));
    Frames(25);  // just past 0.5 s after the play
    EXPECT_TRUE(audio.PlaySoundWithCooldown("tick", 0.5f));
    EXPECT_TRUE(audio.PlaySound("tick")) << "PlaySound itself has no cooldown";

    // Another id is used because "tick" has just been played and its cooldown would refuse it
    // anyway. Both calls fall in the same frame, so the second succeeds only if the refused one
    // left no time behind.
    RecordSettings().sfxOn = false;
    EXPECT_FALSE(audio.PlaySoundWithCooldown("skin_equip", 0.5f));
    RecordSettings().sfxOn = true;
    EXPECT_TRUE(audio.PlaySoundWithCooldown("skin_equip", 0.5f)) << "a refused play records no time";
}

TEST_F(AudioManagerTest, OneShotsOverlapAndAreReleasedTheFrameAfterTheyEnd) {
    AudioManager& audio = Game();
    Frames(1);
    ASSERT_TRUE(audio.PlaySound("tick"));
    // The level of a single play, against which the three together are measured below.
    const float one = Level();
    ASSERT_GT(one, 0.2f);
    // The tick lasts 3 frames and Level has played the first, so after these 4 it is over and its
    // voice has been released.
    Frames(4);   // the 0.05 s tick ended two frames ago
    EXPECT_EQ(audio.OneShotCount(), 0u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(audio.PlaySound("tick"));
    EXPECT_EQ(audio.OneShotCount(), 3u);
    // Each play has its own voice, but three that start together are as loud as three unrelated sounds, not
    // three times one.
    EXPECT_NEAR(Level(), std::sqrt(3.f) * one, 0.01f);
    // Lets the three end, so that the last play is alone again and must be back at the level of
    // one.
    Frames(4);
    EXPECT_EQ(audio.OneShotCount(), 0u);
    EXPECT_EQ(Level(), 0.f);
    ASSERT_TRUE(audio.PlaySound("tick"));
    EXPECT_NEAR(Level(), one, 0.01f) << "a later frame starts the count again";
}

TEST_F(AudioManagerTest, PitchVariationMakesRepeatsDiffer) {
    AudioManager& audio = Game();
    Frames(1);
    // Start beyond any possible value, so the first play sets both.
    float low = 1e9f, high = 0.f;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(audio.PlaySound("step"));
        Frames(1);
        const float pitch = testing::Pitch(m_audio->LastFrameSamples());
        low = std::min(low, pitch);
        high = std::max(high, pitch);
        // At the lowest pitch, 0.8, the 0.1 s clip lasts 0.125 s, or 7.5 frames. With the frame
        // above, 9 are played, so no repeat overlaps the next and blurs the measured pitch.
        Frames(8);
    }
    // The table allows 20 percent either way, 4800 to 7200, and 120 more on each side allows for
    // the error of measuring pitch in one short frame.
    EXPECT_GE(low, 6000.f * 0.8f - 120.f);
    EXPECT_LE(high, 6000.f * 1.2f + 120.f);
    EXPECT_GT(high - low, 400.f) << "repeats sound at different pitches";
}

TEST_F(AudioManagerTest, VolumeVariationMakesRepeatsDifferButNeverLouder) {
    AudioManager& audio = Game();
    Frames(1);
    // The same pitch and length as "thud" but without variation, so it gives the full level to
    // compare with.
    ASSERT_TRUE(audio.PlaySound("thud_steady"));
    const float full = Level();
    Frames(10);
    float low = 1e9f, high = 0.f;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(audio.PlaySound("thud"));
        const float level = Level();
        low = std::min(low, level);
        high = std::max(high, level);
        Frames(10);
    }
    // Variation only takes loudness away: with 0.3, a play lies between 0.7 and 1 times the full
    // level. The small factors allow for rounding.
    EXPECT_LE(high, full * 1.001f) << "the table's volume is the loudest a play gets";
    EXPECT_GE(low, full * 0.7f * 0.999f);
    EXPECT_GT(high - low, full * 0.08f) << "repeats differ in loudness";
}

// ------------------------------------------------------------------------------------------------ loops

TEST_F(AudioManagerTest, LoopSoundIsMadeOnceAndRestartedAfterItStops) {
    AudioManager& audio = Game();
    Frames(1);
    audio.StartLoopSound("loop_hum");
    EXPECT_EQ(Heard(), "loop_hum");
    // 30 frames are 0.5 s, two and a half times the clip, so the sound must have wrapped round to
    // be heard.
    Frames(30);   // longer than its 0.2 s clip
    EXPECT_EQ(Heard(), "loop_hum");
    // Starting a loop that already plays must not add a second source, which would double the
    // sound and leave one that StopLoopSound might miss.
    audio.StartLoopSound("loop_hum");
    EXPECT_EQ(SourcesOn(audio), 2);
    audio.StopLoopSound("loop_hum");
    EXPECT_FALSE(audio.IsLoopSoundPlaying("loop_hum"));
    EXPECT_EQ(Heard(), "");
    audio.StartLoopSound("loop_hum");
    EXPECT_TRUE(audio.IsLoopSoundPlaying("loop_hum"));
    EXPECT_EQ(Heard(), "loop_hum");
    EXPECT_EQ(SourcesOn(audio), 2) << "the id's source is reused";
}

// ------------------------------------------------------------------------------------------------ music

TEST_F(AudioManagerTest, PlayMusicLeavesTheSameClipAloneAndSwitchesToAnother) {
    AudioManager& audio = Game();
    audio.PlayMusic("music_a");   // rises over 2 s
    // About halfway up the rise, so a restart would show as a clear drop: its first frame is
    // nearly silent.
    Frames(60);
    const float before = Level();
    ASSERT_GT(before, 0.05f);
    audio.PlayMusic("music_a");
    EXPECT_GE(Level(), before) << "not restarted from its silent start";
    audio.PlayMusic("music_b");
    EXPECT_EQ(Heard(), "music_b");
    audio.StopMusic();
    EXPECT_EQ(Heard(), "");
    // Asking for the current clip is ignored only while it plays; after a stop the same request
    // has to start it.
    audio.PlayMusic("music_b");
    EXPECT_EQ(Heard(), "music_b") << "the same clip plays again once it was stopped";
}

TEST_F(AudioManagerTest, DesignersMusicPausesForFullScreenAdsAndLostFocus) {
    AudioManager& audio = Game(true);
    // Far enough into the slow rise that resuming and starting over give clearly different levels.
    Frames(90);
    EXPECT_EQ(Heard(), "music_a");
    EventManager::ProcessEventNow(AdMediationRewardedAdShownEvent(1));
    EXPECT_EQ(Heard(), "");
    // Focus lost and back while the ad is still up: the ad keeps the music paused.
    GetTime().NotifyFocus(false);
    // The ad and the lost focus are separate reasons to pause. Ending one must not end the other,
    // or music would play over the ad.
    GetTime().NotifyFocus(true);
    EXPECT_EQ(Heard(), "");
    EventManager::ProcessEventNow(AdMediationClosedAdEvent(1, true, false));
    const float resumed = Level();
    EXPECT_GT(resumed, 0.15f) << "resumed where it paused, not from its silent start";

    EventManager::ProcessEventNow(AdMediationUnrewardedAdShownEvent(0));
    EXPECT_EQ(Heard(), "");
    EventManager::ProcessEventNow(AdMediationClosedAdEvent(0, false, false));
    EXPECT_EQ(Heard(), "music_a");

    // With no ad up, focus alone pauses the music and brings it back.
    GetTime().NotifyFocus(false);
    EXPECT_EQ(Heard(), "");
    GetTime().NotifyFocus(true);
    EXPECT_EQ(Heard(), "music_a");
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(AudioManagerTest, MusicComesBackWhenTheManagersObjectIsActiveAgain) {
    AudioManager& audio = Game(true);
    EXPECT_EQ(Heard(), "music_a");
    audio.GetGameObject().SetActive(false);
    EXPECT_EQ(Heard(), "");
    audio.GetGameObject().SetActive(true);
    EXPECT_EQ(Heard(), "music_a");
}

// The base class refuses effects without focus, while AudioManager replaces that check with the
// player's effects setting. The last two checks show that the base registers the instance, yet the
// game's accessor gives null for it.
TEST_F(AudioManagerTest, BaseManagerPlaysOnlyWithTheFocus) {
    BaseAudioManager2D& audio = Manager(false, "BaseAudioManager2D");
    Frames(1);
    GetTime().NotifyFocus(false);
    EXPECT_FALSE(audio.PlaySound("tick"));
    GetTime().NotifyFocus(true);
    EXPECT_TRUE(audio.PlaySound("tick"));
    EXPECT_EQ(BaseAudioManager2D::InstanceBase(), &audio);
    EXPECT_EQ(AudioManager::Instance(), nullptr) << "not the game's class";
}

TEST_F(AudioManagerTest, DestroyedManagerLeavesTheBusAndItsInstance) {
    AudioManager& audio = Game();
    EXPECT_EQ(AudioManager::Instance(), &audio);
    GetWorld().Destroy(audio.GetGameObject());
    // Destroy takes effect during the frame, so the manager is gone only after this. The event
    // that follows would reach a dead object if it were still listening.
    Frames(1);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EventManager::ProcessEventNow(SkinEquippedEvent(1));
    EXPECT_EQ(Heard(), "");
}

}  // namespace
}  // namespace game
