/*
 * Drives a button with scripted pointer input and checks which named sound is heard in each frame.
 * The fixture builds an audio system without an output device, a sound table, an audio manager and
 * a button carrying the handler. Play then steps the world one frame at a time and names the
 * samples mixed in that frame.
 */
#include "audio/ButtonSoundHandler.h"
#include "audio/TestSounds.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestWorld.h"

#include <gmock/gmock.h>

namespace game {
namespace {

constexpr engine::Vector2 kCentre {540.f, 960.f};

class ButtonSoundTest : public engine::UITestWorld {
protected:
    void SetUp() override {
        engine::RegisterAudioDataTypes(Content());
        engine::RegisterAudioComponents(Content().Components());
        RegisterGameAudioContent(Content());
        m_audio = &GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions {.useDevice = false, .capture = {}, .mixUnheard = true}));
        testing::AddSoundTable(m_sounds, [this](const std::string& name, const std::string& json) {
            AddContent(name, json);
        });
        // The template refers to the table by the name sounds/table, so the table content is added
        // beforehand.
        engine::Instantiate(*AddTemplate("audio", R"({"object": {"name": "Audio", "components": [
            {"type": "AudioManager", "m_soundTable": "sounds/table"}]}})"));

        engine::Canvas& canvas = MakeCanvas();
        engine::RectTransform& rect = Element("Button", canvas, {0.f, 0.f}, {300.f, 120.f});
        ImageOn(rect);
        m_button = &rect.GetGameObject().AddComponent<engine::Button>();
        // Must sit on the same object as the Button, because the handler finds it with
        // GetComponent.
        rect.GetGameObject().AddComponent<ButtonSoundHandler>();
    }

    // What each frame sounded like while the script ran.
    std::vector<std::string> Play(std::unique_ptr<engine::ScriptedInputSource> script, int frames) {
        GetInput().SetSource(std::move(script));
        std::vector<std::string> heard;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            heard.push_back(testing::Named(m_audio->LastFrameSamples(), m_sounds));
        }
        return heard;
    }
    static std::unique_ptr<engine::ScriptedInputSource> PressThenRelease() {
        auto script = std::make_unique<engine::ScriptedInputSource>();
        script->Press(1, kCentre).Release(24, kCentre);   // the press's 0.3 s click has ended by then
        return script;
    }

    // The same list fills the table and identifies the mixed samples, so names and clips agree.
    std::vector<testing::TestSound> m_sounds = testing::ManagerSounds();
    engine::AudioSystem* m_audio = nullptr;
    engine::Button* m_button = nullptr;
};

TEST_F(ButtonSoundTest, PressClicksAndReleaseClicksBack) {
    const auto heard = Play(PressThenRelease(), 26);
    EXPECT_EQ(heard[0], "");
    EXPECT_EQ(heard[1], "button_click");
    // Index 18 is still within the press click and index 20 is past its end, which shows that
    // silence separates it from the release sound.
    EXPECT_EQ(heard[18], "button_click");
    EXPECT_EQ(heard[20], "");
    EXPECT_EQ(heard[24], "button_click_release");
}

TEST_F(ButtonSoundTest, ButtonThatIsNotInteractableIsSilent) {
    m_button->SetInteractable(false);
    // Checks all 26 frames, so both the press and the release must be silent.
    EXPECT_THAT(Play(PressThenRelease(), 26), ::testing::Each(""));
}

}  // namespace
}  // namespace game
