// The settings window on the shipped game, headless, through the player's taps: it opens from the HUD, its
// switches are heard at once in the captured output and kept across a restart, and closing it without a change
// writes nothing.
#include "app/tallowmere/SessionScenario.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "save/SaveDataFunctions.h"
#include "sdk/SdkServices.h"
#include "ui/framework/UIConsentWindow.h"
#include "ui/game/HUD.h"
#include "ui/game/NoInternetLabel.h"
#include "ui/game/UISettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;

class SettingsScenario : public SessionScenario {
protected:
    void LaunchToPlay() {
        Launch();
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
        m_finger = nullptr;
    }
    int Frame() const { return static_cast<int>(m_session->GetEngine().GetTime().FrameCount()); }

    // A finger's tap on the middle of a control, pressed on the next input frame and released on the one after.
    void ScheduleTap(const engine::Component& control) {
        const engine::UIRect area = control.GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vector2 at {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        engine::Input& input = *Engine().GetSystem<engine::Input>();
        if (!m_finger || input.Source() != m_finger) {
            auto script = std::make_unique<engine::ScriptedInputSource>();
            m_finger = script.get();
            input.SetSource(std::move(script));
        }
        m_finger->Tap(input.Frame() + 1, at);
    }
    // The same, run until the release has been handled.
    void Tap(const engine::Component& control) {
        ScheduleTap(control);
        Engine().RunFrames(3);
    }

    // Opens the window from the HUD's button and waits for its opening animation.
    UISettings* OpenSettings() {
        const HUD* hud = HUD::Instance();
        const engine::Button* button = hud ? hud->m_buttonSettings.Get() : nullptr;
        if (!button) return nullptr;
        Tap(*button);
        UISettings* window = Engine().GetWorld().FindObjectOfType<UISettings>();
        if (!window || !window->IsActiveAndEnabled()) return nullptr;
        Engine().RunUntil([&] { return !window->IsPlayingAnimation(); }, 60);
        return window;
    }

    // The loudest sample of the capture between two frames (48 kHz mono, 1/60 s frames).
    static int Peak(const std::string& wav, int fromFrame, int toFrame) {
        constexpr size_t kFrameSamples = 800;
        int loudest = 0;
        for (size_t i = fromFrame * kFrameSamples; i < toFrame * kFrameSamples && 44 + 2 * i + 1 < wav.size(); ++i) {
            int16_t sample;
            std::memcpy(&sample, wav.data() + 44 + 2 * i, 2);
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }
    std::string ReadCapture() const {
        std::ifstream in(m_options.audioCapture, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    fs::path SaveFile() const { return m_root / "data" / "Tallowmere.dat"; }

    static bool OverlayShown(const engine::Ref<engine::GameObject>& icon) {
        const engine::Image* overlay = icon ? icon->GetComponent<engine::Image>() : nullptr;
        return overlay && overlay->Enabled() && overlay->GetColor().a > 0.5f;
    }

    engine::ScriptedInputSource* m_finger = nullptr;
};

// Effects off first (its own click is the last effect heard), then music off: from the frame the music switch
// flips the capture is silent, closing the window makes no click, and the next run starts silent with the
// switches shown off.
TEST_F(SettingsScenario, SwitchesAreHeardAtOnceAndKeptAcrossARestart) {
    m_options.audioCapture = (m_root / "first.wav").string();
    LaunchToPlay();
    Engine().RunFrames(60);
    const int beforeOpen = Frame();
    UISettings* window = OpenSettings();
    ASSERT_NE(window, nullptr) << "the HUD's settings button opens the window";
    const int opened = Frame();
    EXPECT_TRUE(GameManager::SaveRecord()->m_settings.musicOn);
    EXPECT_FALSE(OverlayShown(window->m_objMusic)) << "no cross over a switch that is on";

    Tap(*window->m_toggleSFX.Get());
    EXPECT_FALSE(GameManager::SaveRecord()->m_settings.sfxOn);
    EXPECT_TRUE(OverlayShown(window->m_objSFX));
    Tap(*window->m_toggleVibration.Get());
    EXPECT_FALSE(GameManager::SaveRecord()->m_settings.vibration);
    Engine().RunFrames(40);
    const int musicStillOn = Frame();
    engine::Toggle& music = *window->m_toggleMusic.Get();
    ScheduleTap(music);
    ASSERT_TRUE(Engine().RunUntil([&] { return !music.IsOn(); }, 10));
    const int musicOffAt = Frame() - 1;   // the capture numbers a frame one less than the count during it
    Engine().RunFrames(60);
    Tap(*window->m_buttonClose.Get());
    Engine().RunFrames(60);
    const int end = Frame();
    EXPECT_FALSE(window->IsActiveAndEnabled()) << "the close button closes it";
    int pulses = 0;
    const engine::Subscription counting = engine::Platform::Find()->GetHaptics().OnPulse.Subscribe([&](auto) { ++pulses; });
    GameManager::Vibrate(4);
    EXPECT_EQ(pulses, 0) << "vibration off";
    m_session.reset();   // closes the capture

    const std::string first = ReadCapture();
    EXPECT_GT(Peak(first, beforeOpen, opened), 1000) << "with effects on, opening the window is heard";
    EXPECT_GT(Peak(first, musicStillOn - 30, musicStillOn), 0) << "effects off leaves the music playing";
    EXPECT_EQ(Peak(first, musicOffAt, end), 0) << "silent from the frame the music went off, the close tap too";

    m_options.audioCapture = (m_root / "second.wav").string();
    LaunchToPlay();
    const Settings& kept = GameManager::SaveRecord()->m_settings;
    EXPECT_FALSE(kept.musicOn);
    EXPECT_FALSE(kept.sfxOn);
    EXPECT_FALSE(kept.vibration);
    const int shown = Frame();
    window = OpenSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->m_toggleMusic->IsOn());
    EXPECT_FALSE(window->m_toggleSFX->IsOn());
    EXPECT_TRUE(OverlayShown(window->m_objMusic));
    Engine().RunFrames(60);
    const int later = Frame();
    m_session.reset();
    EXPECT_EQ(Peak(ReadCapture(), shown, later), 0) << "the next run plays neither music nor the window's sounds";
}

TEST_F(SettingsScenario, ClosingWithoutAChangeWritesNoSaveFile) {
    LaunchToPlay();
    const bool existed = fs::exists(SaveFile());
    const auto writtenAt = existed ? fs::last_write_time(SaveFile()) : fs::file_time_type {};
    UISettings* window = OpenSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(engine::Time::Current().TimeScale(), 0.f) << "the game waits while the settings are open";
    Tap(*window->m_buttonClose.Get());
    Engine().RunFrames(30);
    EXPECT_NE(engine::Time::Current().TimeScale(), 0.f);
    EXPECT_EQ(fs::exists(SaveFile()), existed);
    if (existed) {
        EXPECT_EQ(fs::last_write_time(SaveFile()), writtenAt);
    }

    window = OpenSettings();
    ASSERT_NE(window, nullptr);
    Tap(*window->m_toggleMusic.Get());
    Tap(*window->m_buttonClose.Get());
    Engine().RunFrames(30);
    const std::optional<SaveData> saved = SaveDataFunctions::Load(SaveFile());
    ASSERT_TRUE(saved.has_value()) << "a changed switch is written when the window closes";
    EXPECT_FALSE(saved->m_settings.musicOn);
}

// The consent dialogs reopen from the window: the GDPR dialog asks again, takes the new answer and gives its
// button back; the consent-management page cannot load offline, which leaves the refusal as it was and floats the
// no-connection label up until it has faded out.
TEST_F(SettingsScenario, TheConsentDialogsReopenAndTheManagementPageNeedsTheInternet) {
    LaunchToPlay();
    sdk::IConsentManager& consent = m_session->Services().Consent();
    ASSERT_TRUE(consent.HasGdprConsent());
    UISettings* window = OpenSettings();
    ASSERT_NE(window, nullptr);
    engine::Button& privacy = *window->m_buttonPrivacyPolicy.Get();
    engine::Button& cmp = *window->cmpButton.Get();
    NoInternetLabel& label = *window->cmpNoInternetLabel.Get();
    ASSERT_TRUE(cmp.GetGameObject().ActiveSelf()) << "offered once the player has answered";
    EXPECT_FALSE(label.IsVisible());

    Tap(privacy);
    EXPECT_FALSE(privacy.IsInteractable()) << "while the dialog is asked";
    UIConsentWindow* dialog = nullptr;
    ASSERT_TRUE(Engine().RunUntil([&] {
        dialog = Engine().GetWorld().FindObjectOfType<UIConsentWindow>();
        return dialog && dialog->IsWaitingForAnswer() && !dialog->IsPlayingAnimation();
    }, 60)) << "the consent window opens again";
    Tap(*dialog->m_buttonDecline.Get());
    ASSERT_TRUE(Engine().RunUntil([&] { return privacy.IsInteractable(); }, 60));
    EXPECT_FALSE(consent.HasGdprConsent()) << "the new answer counts";
    EXPECT_FALSE(label.IsVisible()) << "only the management page shows the label";

    ASSERT_TRUE(Engine().RunUntil([&] { return !dialog->GetGameObject().ActiveInHierarchy(); }, 60));
    engine::Platform::Find()->Network().SetOverride(false);
    Tap(cmp);
    ASSERT_TRUE(Engine().RunUntil([&] { return cmp.IsInteractable(); }, 60));
    EXPECT_TRUE(label.IsVisible()) << "no GDPR consent after the page: it could not load";
    Engine().RunFrames(15);
    EXPECT_GT(label.Label->GetColor().a, 0.5f) << "shown while it rises";
    ASSERT_TRUE(Engine().RunUntil([&] { return !label.IsVisible(); }, 5 * 60)) << "it fades out by itself";
    EXPECT_EQ(label.Label->GetColor().a, 0.f);
}

}  // namespace
}  // namespace game
