// What the shipped game sounds like: a minute of headless autoplay captured to a WAV keeps its headroom and has no
// DC offset, each loot kind is picked up with a sound of its own, and the gold counter ticks as it counts up.
#include "app/tallowmere/GameSession.h"
#include "audio/AudioManager.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"
#include "game/economy/Loot.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

class GameSound : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        std::string pattern = (fs::temp_directory_path() / "tallowmere-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_root);
    }
    fs::path m_root;
    std::unique_ptr<GameSession> m_session;
};

// The samples of a 16-bit mono 48 kHz WAV as the game writes it; empty, with a failure, for anything else.
std::vector<int16_t> ReadCapture(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t rate = 0, dataBytes = 0;
    if (bytes.size() >= 44) {
        std::memcpy(&rate, bytes.data() + 24, 4);
        std::memcpy(&dataBytes, bytes.data() + 40, 4);
    }
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || rate != 48000 || dataBytes != bytes.size() - 44) {
        ADD_FAILURE() << "not a complete 48 kHz WAV: " << path;
        return {};
    }
    std::vector<int16_t> samples(dataBytes / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

#ifdef TALLOWMERE_GAME_BINARY
// The whole game as a player starts it: everything it plays in a minute, chords of chops and pickups over the
// music included, stays below the mix bus's limiter, so nothing is bent and nothing reaches full scale.
TEST_F(GameSound, AMinuteOfAutoplayKeepsHeadroomAndHasNoOffset) {
    const fs::path capture = m_root / "autoplay.wav";
    const pid_t child = fork();
    if (child == 0) {
        std::freopen((m_root / "game.log").c_str(), "w", stdout);
        std::freopen((m_root / "game.log").c_str(), "a", stderr);
        execl(TALLOWMERE_GAME_BINARY, TALLOWMERE_GAME_BINARY, "--headless", "--autoplay", "--frames", "3600",
              "--fast-boot", "--consent", "accept", "--data-dir", (m_root / "data").c_str(), "--audio-capture",
              capture.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<int16_t> samples = ReadCapture(capture);
    ASSERT_EQ(samples.size(), 3600u * 800u) << "60 s at 48 kHz";
    int peak = 0;
    double sum = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sum += s;
    }
    EXPECT_GT(peak, 3277) << "heard at all: above -20 dBFS";
    EXPECT_LT(peak, static_cast<int>(0.8 * 32767)) << "below the limiter's knee";
    EXPECT_LT(std::abs(sum / static_cast<double>(samples.size()) / 32768.0), 0.002) << "DC offset";
}
#endif

struct PickupCase {
    LootType kind;
    const char* sound;
};

// The session as a player starts it, up to the first level's play.
void StartShippedGame(std::unique_ptr<GameSession>& session, const fs::path& root) {
    CommandLine options;
    options.headless = true;
    options.fastBoot = true;
    options.consent = "accept";
    options.dataDir = (root / "data").string();
    engine::Layers::ResetToDefaults();
    engine::ProcessState::ResetAll();
    session = std::make_unique<GameSession>(options);
    ASSERT_TRUE(session->Start());
    ASSERT_TRUE(session->GetEngine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
}

// The most one-shots sounding at once over the frames, above those sounding before them.
size_t MostNewOneShots(engine::Engine& engine, const AudioManager& audio, int frames) {
    const size_t before = audio.OneShotCount();
    size_t most = 0;
    for (int i = 0; i < frames; ++i) {
        engine.Frame();
        most = std::max(most, audio.OneShotCount() > before ? audio.OneShotCount() - before : 0);
    }
    return most;
}

// The gold counter counts up to a new amount in a few steps and is heard doing so. Nothing else sounds
// meanwhile: the player stands still and loot is added without pickup feedback.
TEST_F(GameSound, TheGoldCounterTicksAsItCountsUp) {
    StartShippedGame(m_session, m_root);
    engine::Engine& engine = m_session->GetEngine();
    const AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->GetSoundData("currency_added_tick"), nullptr);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ILootHolder* holder = level->PlayerLootHolder();
    ASSERT_NE(holder, nullptr);
    MostNewOneShots(engine, *audio, 120);

    EXPECT_EQ(MostNewOneShots(engine, *audio, 60), 0u) << "silent while nothing changes";
    holder->AddLoot(LootType::Gold, 40, false, std::nullopt, std::nullopt, false, true);
    EXPECT_GT(MostNewOneShots(engine, *audio, 60), 0u) << "ticks while counting up";
    holder->AddLoot(LootType::Wood, 3, false, std::nullopt, std::nullopt, false, true);
    EXPECT_EQ(MostNewOneShots(engine, *audio, 60), 0u) << "only the gold counter ticks";
}

// The default is wood's sound: a loot template that does not name its own plays wood's for every kind.
TEST_F(GameSound, EachLootKindIsPickedUpWithItsOwnSound) {
    StartShippedGame(m_session, m_root);
    const GameManagerData* data = GameManager::Data();
    ASSERT_NE(data, nullptr);
    const AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    for (const PickupCase& c : {PickupCase {LootType::Wood, "loot_collect_wood"},
                                PickupCase {LootType::Stone, "loot_collect_stone"},
                                PickupCase {LootType::Gold, "loot_collect_gold"},
                                PickupCase {LootType::GoldBar, "loot_collect_gold_bar"}}) {
        SCOPED_TRACE(c.sound);
        engine::GameObject& loot = engine::Instantiate(data->m_lootPrefabsByType[static_cast<size_t>(c.kind)]);
        const Loot* pickup = loot.GetComponent<Loot>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->m_collectSoundId, c.sound);
        EXPECT_NE(audio->GetSoundData(pickup->m_collectSoundId), nullptr) << "the table has it";
        loot.GetWorld().Destroy(loot);
    }
}

}  // namespace
}  // namespace game
