// The framework's shipped content: each of its windows opens through the window manager, and the consent
// dialog gates the start-up with the shipped templates and texts.
#include "engine/platform/Preferences.h"
#include "engine/render/RenderComponents.h"
#include "sdk/LocalAdMediationSdk.h"
#include "sdk/LocalConsentManager.h"
#include "ui/framework/UIConsentWindow.h"
#include "ui/framework/UIFrameworkTestWorld.h"
#include "ui/framework/UIPrivacyPolicyBanner.h"
#include "ui/framework/UIPrivacyPolicyWindow.h"
#include "ui/framework/UIWindowAnimator.h"
#include "ui/framework/UIWindowCatalog.h"

#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs the shipped templates against local consent and advertising services. Preferences and
// content live in a temporary folder named after the process id, which keeps test processes
// running side by side out of each other's files.
class UIShippedContent : public UIFrameworkTestWorld {
protected:
    UIShippedContent()
        : m_folder(fs::temp_directory_path() / ("uifw_shipped_" + std::to_string(::getpid()))),
          m_preferences(m_folder / "prefs"),
          m_ads({}, [] { return 0.0; }) {
        engine::RegisterRenderContent(Content());
        // ADD_FAILURE is used because the ASSERT macros return from the function and cannot be
        // used in a constructor; the test is marked as failed but its body still runs.
        if (auto error = GetEngine().LoadContentFolder(ShippedInterfaceContent(m_folder / "content"))) {
            ADD_FAILURE() << error->what();
        }
        // Each test starts with no stored answers, as on a new install.
        m_preferences.DeleteAll();
    }
    ~UIShippedContent() override {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing, which matters in a destructor.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    // Call once at the start of a test. The services are handed over before Init, so the manager
    // already has them when it starts up.
    UIManager& Manager() {
        engine::Canvas& canvas = *engine::Instantiate(*Content().FindTemplate("ui/ui_manager")).GetComponent<engine::Canvas>();
        UI().SetScreenSize({540.f, 960.f});
        m_manager = canvas.GetGameObject().GetComponent<UIManager>();
        m_manager->SetServices(&m_consent, &m_ads);
        m_manager->Init(&m_saveData, 6, 4, -3, 8, 5);
        return *m_manager;
    }

    // The order of these members matters: the preferences are built from the folder and the
    // consent manager from the preferences, and members are initialised in the order they are
    // declared.
    fs::path m_folder;
    engine::Preferences m_preferences;
    sdk::LocalConsentManager m_consent {m_preferences};
    sdk::LocalAdMediationSdk m_ads;
};

TEST_F(UIShippedContent, EveryCatalogWindowOpensAndClosesCleanly) {
    UIManager& manager = Manager();
    const auto catalog = Content().Find<UIWindowCatalog>("ui/window_catalog");
    ASSERT_NE(catalog, nullptr);
    ASSERT_FALSE(catalog->m_windows.empty());
    // Drops what the start-up logged, so the counts at the end cover only opening and closing the
    // windows.
    m_log.Clear();
    for (const UIWindowCatalogEntry& entry : catalog->m_windows) {
        UIElement* element = manager.ActivateUniqueUIElement(*entry.window, entry.lifeTime, false,
                                                             static_cast<int>(entry.Layer()));
        ASSERT_NE(element, nullptr) << entry.name;
        Frames(30);
        manager.CloseUIElement(element);
        Frames(30);
        // The element is still used after it was closed: a closed window is expected to be
        // inactive, not destroyed.
        EXPECT_FALSE(element->GetGameObject().ActiveSelf()) << entry.name;
    }
    EXPECT_EQ(manager.PopupWindowCount(), 0);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Error), 0) << (m_log.Lines().empty() ? "" : m_log.Lines().back().message);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning), 0);
}

// What the level switch waits for: the loading screen's opening fade, which also runs while the game is paused.
TEST_F(UIShippedContent, LoadingScreenFadesInOverItsAnimationZero) {
    UIManager& manager = Manager();
    // With the time scale at 0 the fade can only advance on unscaled time.
    GetTime().SetTimeScale(0.f);
    auto* screen = dynamic_cast<UIWindow*>(manager.ActivateUniqueUIElement(
        *Content().FindTemplate("ui/windows/loading_screen"), UILifeTime::Permanent, false, 7));
    ASSERT_NE(screen, nullptr);
    const float fadeIn = screen->WindowAnimator()->m_animationData->GetDuration(0);
    EXPECT_FLOAT_EQ(fadeIn, 0.35f);
    const engine::Graphic& backdrop = *screen->GetComponent<engine::Graphic>();
    // If a frame lasts 1/60 s, 10 frames are 0.17 s, about half of the 0.35 s fade, hence the wide
    // band around 0.5. The 12 frames that follow bring it to 0.37 s, just past the end.
    Frames(10);
    EXPECT_GT(backdrop.GetColor().a, 0.2f);
    EXPECT_LT(backdrop.GetColor().a, 0.8f);
    Frames(12);
    EXPECT_FALSE(screen->IsPlayingAnimation());
    EXPECT_EQ(backdrop.GetColor().a, 1.f);
    EXPECT_EQ(manager.GetUIElement("ui/elements/black_background")->GetGameObject().ActiveSelf(), true)
        << "the loading screen counts as a popup";
}

TEST_F(UIShippedContent, ConsentDialogGatesTheStartUpOnANewInstall) {
    UIManager& manager = Manager();
    for (int i = 0; i < 60; ++i) {
        // The consent manager is ticked by hand next to each frame; the dialog is expected to be
        // up within these 60 rounds.
        m_consent.Tick();
        Frames(1);
    }
    UIConsentWindow* window = manager.ConsentDialog().Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(manager.IsPrivacyPolicyDone());
    EXPECT_FALSE(window->m_textBody->GetText().empty());
    window->m_buttonAccept->Press();
    // One more tick after the press, before the answer is checked on both the window manager and
    // the consent manager.
    m_consent.Tick();
    EXPECT_TRUE(manager.IsPrivacyPolicyDone());
    EXPECT_TRUE(m_consent.HasGdprConsent());
    // The answer counts at once, but the dialog needs some frames to close and leave the popup
    // count.
    Frames(30);
    EXPECT_FALSE(manager.IsPrivacyPolicyWindowActive());
    EXPECT_EQ(manager.PopupWindowCount(), 0);
}

TEST_F(UIShippedContent, PrivacyWindowOpensOnlyWhenSomethingIsMissingOrForced) {
    UIManager& manager = Manager();
    // With all three flags set nothing is left to ask, so the unforced call returns a window that
    // is already closing. The forced call further down must stay open with the same flags.
    m_saveData.advertising = m_saveData.analytics = m_saveData.seen = true;
    UIElement* window = manager.ShowPrivacyPolicy(false, PrivacyPolicyState::Window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsClosing()) << "closes itself at once";
    Frames(30);
    EXPECT_FALSE(manager.IsPrivacyPolicyWindowActive());
    manager.ShowPrivacyPolicy(true, PrivacyPolicyState::Window);
    EXPECT_TRUE(manager.IsPrivacyPolicyWindowActive());
}

TEST_F(UIShippedContent, AcceptingThePrivacyWindowRecordsAndSaves) {
    UIManager& manager = Manager();
    auto* window = dynamic_cast<UIPrivacyPolicyWindow*>(manager.ShowPrivacyPolicy(false, PrivacyPolicyState::Window));
    ASSERT_NE(window, nullptr);
    Frames(20);
    EXPECT_EQ(window->m_textAccept->GetText(), "OK, got it") << "from the consent texts";
    window->m_buttonAccept->Press();
    EXPECT_TRUE(m_saveData.advertising && m_saveData.analytics && m_saveData.seen);
    // Three flags change but the data is saved once, not once per flag.
    EXPECT_EQ(m_saveData.saves, 1);
    Frames(20);
    EXPECT_FALSE(manager.IsPrivacyPolicyWindowActive());
}

TEST_F(UIShippedContent, BannerIsNeverCountedAndReviewOpensTheWindow) {
    UIManager& manager = Manager();
    auto* banner = dynamic_cast<UIPrivacyPolicyBanner*>(manager.ShowPrivacyPolicy(true, PrivacyPolicyState::Banner));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(manager.PopupWindowCount(), 0);
    // The background behind popups was never even created, since a banner does not count as a
    // popup.
    EXPECT_EQ(manager.GetUIElement("ui/elements/black_background"), nullptr);
    EXPECT_FALSE(manager.IsPrivacyPolicyWindowActive());
    Frames(20);
    banner->m_buttonReview->Press();
    EXPECT_TRUE(banner->IsClosing());
    // Checked without running a frame: the press itself must start closing the banner and open the
    // window.
    EXPECT_TRUE(manager.IsPrivacyPolicyWindowActive());
    EXPECT_EQ(manager.PopupWindowCount(), 1) << "the window is a popup, the banner was not";
}

}  // namespace
}  // namespace game
