/*
 * Runs the consent gate from start to answer with local consent and ad services over preferences
 * in a temporary folder. Start builds a consent manager and a UI manager, and the ticker steps the
 * consent manager once a frame, so an answer reaches the gate a step after the button press. The
 * hooks record what they are told in vectors, which lets the tests check both the values and the
 * number of calls. A last test covers the choice of language on its own.
 */
#include "engine/platform/Preferences.h"
#include "sdk/LocalAdMediationSdk.h"
#include "sdk/LocalConsentManager.h"
#include "ui/framework/UIConsentWindow.h"
#include "ui/framework/UIFrameworkTestWorld.h"
#include "ui/framework/UserConsentLocalization.h"

#include <filesystem>
#include <unistd.h>

namespace game {
namespace {

// The consent manager's per-frame step, as the SDK services run it.
class ConsentTicker final : public engine::EngineSystem {
public:
    // Keeps a reference, so the consent manager must outlive the engine's use of this system.
    explicit ConsentTicker(sdk::LocalConsentManager& consent) : m_consent(consent) {}
    void LateFrame() override { m_consent.Tick(); }

private:
    sdk::LocalConsentManager& m_consent;
};

class UIConsentGate : public UIFrameworkTestWorld {
protected:
    // The process id and the test's name go into the folder name, so tests running side by side
    // don't share stored answers.
    UIConsentGate()
        : m_folder(std::filesystem::temp_directory_path() / ("uifw_consent_" + std::to_string(::getpid()) + "_" +
                                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          m_preferences(m_folder / "prefs"),
          m_ads({}, [] { return 0.0; }) {
        // A parameterised test has a slash in its name, which makes a nested path;
        // create_directories makes the levels in between.
        std::filesystem::create_directories(m_folder);
        // Starts from no stored answer, even if an earlier run left its folder behind.
        m_preferences.DeleteAll();
        AddContent(UIManager::kConsentTextsName, R"({"data": "UserConsentLocalization", "values": {
            "m_defaultLanguage": "en", "m_languages": [
            {"iso": "en", "title": "Your privacy", "body": "We use data.", "accept": "Accept", "decline": "No thanks",
             "privacyTitle": "Privacy", "privacyBody": "Details.", "privacyAccept": "OK",
             "bannerText": "We use data.", "bannerButton": "Review"}]}})");
        AddTemplate("t/consent", R"({"object": {"name": "Consent", "components": [
            {"type": "RectTransform", "m_sizeDelta": [900, 900]}, {"type": "Image"},
            {"type": "UIConsentWindow", "m_textTitle": {"ref": "Title"}, "m_textBody": {"ref": "Body"},
             "m_buttonAccept": {"ref": "Accept"}, "m_textAccept": {"ref": "Accept/Label"},
             "m_buttonDecline": {"ref": "Decline"}, "m_textDecline": {"ref": "Decline/Label"}}],
            "children": [
              {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "m_text": "-"}]},
              {"name": "Body", "components": [{"type": "RectTransform"}, {"type": "Text", "m_text": "-"}]},
              {"name": "Accept", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
              {"name": "Decline", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}})");
        Window("t/hud", R"({"type": "UIEmptyElement"})");
    }
    ~UIConsentGate() override {
        // The overload with an error code keeps a failed cleanup from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // One run of the game: a fresh consent manager over the same stored preferences.
    UIManager& Start() {
        // The order matters: the template, the services and the hooks are set before Init, so that
        // they are in place when the gate starts. Answers a test wants to find stored must be
        // written before this call.
        m_consent = std::make_unique<sdk::LocalConsentManager>(m_preferences);
        GetEngine().AddSystem(std::make_unique<ConsentTicker>(*m_consent));
        UIManager& manager = MakeManager(false);
        manager.m_consentWindowPrefab = Asset("t/consent");
        manager.SetServices(m_consent.get(), &m_ads);
        manager.SetConsentGateHooks({[this](bool on) { m_movement.push_back(on); },
                                     [this](bool on) { m_loadingPanel.push_back(on); }});
        manager.Init(&m_saveData, 6, 4, -3, 8, 5);
        // The HUD sits on layer -2, below the dialog, and doesn't block others itself; the tests
        // use it to see whether the dialog blocks what is under it.
        m_hud = manager.ActivateUniqueUIElement(*Content().FindTemplate("t/hud"), UILifeTime::Permanent, false, -2);
        return manager;
    }
    UIConsentWindow* ShownWindow() const { return m_manager->ConsentDialog().Window(); }

    // Declared before the preferences because their path is built from it, and members are
    // initialised in this order.
    std::filesystem::path m_folder;
    engine::Preferences m_preferences;
    sdk::LocalAdMediationSdk m_ads;
    std::unique_ptr<sdk::LocalConsentManager> m_consent;
    std::vector<bool> m_movement, m_loadingPanel;
    UIElement* m_hud = nullptr;
};

TEST_F(UIConsentGate, HoldsUntilTheDialogIsAnsweredOnANewInstall) {
    UIManager& manager = Start();
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "[Veltran User Consent Manager] Lang ISO en"));
    // A vector with one entry also proves that the hook ran just once.
    EXPECT_EQ(m_movement, std::vector<bool>{false});
    EXPECT_EQ(m_loadingPanel, std::vector<bool>{true}) << "no GDPR consent yet";
    Frames(120);
    EXPECT_FALSE(manager.IsPrivacyPolicyDone()) << "the gate holds as long as nobody answers";
    ASSERT_NE(ShownWindow(), nullptr);
    EXPECT_TRUE(manager.IsPrivacyPolicyWindowActive());
    // Matches the last number Start passes to Init.
    EXPECT_EQ(ShownWindow()->Layer(), 5);
    EXPECT_EQ(ShownWindow()->m_textTitle->GetText(), "Your privacy");
    EXPECT_EQ(ShownWindow()->m_textDecline->GetText(), "No thanks");
    EXPECT_FALSE(m_hud->IsInteractable()) << "the dialog blocks what is below it";
    // Nothing is saved while the question is open.
    EXPECT_EQ(m_saveData.saves, 0);
}

// One answer and the GDPR consent expected from it; the name becomes the test's suffix.
struct AnswerCase {
    const char* name;
    bool accept;
    bool gdpr;
};

class UIConsentAnswer : public UIConsentGate, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UIConsentAnswer, AnswerReleasesTheGateAndIsRemembered) {
    UIManager& manager = Start();
    Frames(2);
    ASSERT_NE(ShownWindow(), nullptr);
    engine::Button& button = GetParam().accept ? *ShownWindow()->m_buttonAccept : *ShownWindow()->m_buttonDecline;
    // Pressing the button takes the same path as a tap: the window's click subscription, Answer,
    // then the dialog's callback.
    button.Press();
    button.Press();   // a second tap on the closing window answers nothing
    EXPECT_FALSE(manager.IsPrivacyPolicyDone()) << "the consent manager reports on its next step";
    Frames(2);
    EXPECT_TRUE(manager.IsPrivacyPolicyDone());
    // These flags, the single save and the ad consent are expected for both answers. Accept and
    // decline differ in the GDPR consent and in the loading panel's last value.
    EXPECT_TRUE(m_saveData.advertising);
    EXPECT_TRUE(m_saveData.analytics);
    EXPECT_EQ(m_saveData.saves, 1);
    EXPECT_EQ(m_ads.HasUserConsent(), std::optional<bool>(true));
    EXPECT_EQ(m_movement, (std::vector<bool>{false, true}));
    // Accepting gives true then false; declining gives true twice, as there is still no GDPR
    // consent.
    EXPECT_EQ(m_loadingPanel, (std::vector<bool>{true, !GetParam().gdpr}));
    EXPECT_EQ(m_consent->HasGdprConsent(), GetParam().gdpr);
    // Gives the window time to finish closing before the HUD is checked.
    Frames(30);
    EXPECT_FALSE(manager.IsPrivacyPolicyWindowActive());
    EXPECT_TRUE(m_hud->IsInteractable());
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "Consent: dialog answered"));
}

INSTANTIATE_TEST_SUITE_P(UIConsentGate, UIConsentAnswer,
                         ::testing::Values(AnswerCase{"accept", true, true}, AnswerCase{"decline", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both keys are stored before Start creates the consent manager, as if a previous run had written
// them. The loading panel hook then gets false at once, and no window is opened.
TEST_F(UIConsentGate, AnswerFromAnEarlierRunOpensTheGateWithoutTheDialog) {
    m_preferences.SetInt(sdk::LocalConsentManager::kFlowDoneKey, 1);
    m_preferences.SetInt(sdk::LocalConsentManager::kGdprKey, 1);
    UIManager& manager = Start();
    EXPECT_EQ(m_loadingPanel, std::vector<bool>{false});
    Frames(2);
    EXPECT_TRUE(manager.IsPrivacyPolicyDone());
    EXPECT_EQ(ShownWindow(), nullptr);
    EXPECT_TRUE(m_hud->IsInteractable());
}

TEST_F(UIConsentGate, BackKeyDoesNotDismissTheDialog) {
    UIManager& manager = Start();
    Frames(2);
    // The window takes the key without answering, so the gate must still hold after 30 more
    // frames.
    manager.HandleBackKey();
    Frames(30);
    EXPECT_TRUE(manager.IsPrivacyPolicyWindowActive());
    EXPECT_FALSE(manager.IsPrivacyPolicyDone());
}

// Repeats the steps of Start without a window template, so the dialog has nothing to open.
TEST_F(UIConsentGate, WithoutAConsentWindowTheQuestionStaysOpenAndSaysSo) {
    m_consent = std::make_unique<sdk::LocalConsentManager>(m_preferences);
    GetEngine().AddSystem(std::make_unique<ConsentTicker>(*m_consent));
    UIManager& manager = MakeManager(false);
    manager.SetServices(m_consent.get(), &m_ads);
    manager.Init(&m_saveData, 6, 4, -3, 8, 5);
    Frames(5);
    EXPECT_FALSE(manager.IsPrivacyPolicyDone());
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "no consent window template is set"));
}

// The default is the second entry on purpose of the check: a fallback to the first entry would
// give de and fail. French isn't in the list, and C, an empty locale and a single letter name no
// listed language, so these take en.
TEST(UserConsentLocalizationTest, PicksTheSystemLanguageOrTheDefault) {
    UserConsentLocalization texts;
    texts.m_defaultLanguage = "en";
    texts.m_languages.resize(2);
    texts.m_languages[0].iso = "de";
    texts.m_languages[1].iso = "en";
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_GB", "en"}, {"fr_FR.UTF-8", "en"}, {"C", "en"}, {"", "en"}, {"D", "en"}};
    for (const auto& [locale, iso] : cases) {
        texts.SelectLanguage(locale);
        EXPECT_EQ(texts.CurrentLanguageIso(), iso) << locale;
    }
}

}  // namespace
}  // namespace game
