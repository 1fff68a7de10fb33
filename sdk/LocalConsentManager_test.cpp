/*
 * Drives the consent manager tick by tick with scripted dialogs and a real preferences file. The
 * fixture gives each test its own directory, RunFlow plays a whole first flow, and CountingDialog
 * tells whether the question was really put to the player. Together the tests cover the first
 * answer, later runs, waiting for a dialog, reopening from the settings, and stored values that
 * must not pass for an answer.
 */
#include "sdk/LocalConsentManager.h"

#include "engine/log/Log.h"
#include "engine/platform/Preferences.h"
#include "sdk/ScriptedConsentDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace sdk {
namespace {

namespace fs = std::filesystem;

class ConsentFlow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        std::string pattern = (fs::temp_directory_path() / "tallowmere-consent-XXXXXX").string();
        // The X characters are replaced in place by mkdtemp, so m_root may take the name only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path PrefsFile() const { return m_root / "preferences.txt"; }

    // Runs a flow with the dialog (if any) for some ticks; returns how often completion was reported.
    int RunFlow(LocalConsentManager& consent, IConsentDialog* dialog, int ticks = 10) {
        int completions = 0;
        consent.SetDialog(dialog);
        consent.StartFlow([&] { ++completions; });
        // An unanswered flow needs three ticks: one shows the dialog, one updates it and gets the
        // answer, one reports. Ten leave room to catch a completion reported twice.
        for (int i = 0; i < ticks; ++i) consent.Tick();
        return completions;
    }

    fs::path m_root;
};

// Counts how often it was shown, and answers like the scripted dialog.
class CountingDialog final : public IConsentDialog {
public:
    explicit CountingDialog(bool accept) : m_inner(accept) {}
    void Show(Answer answer) override {
        ++shown;
        // The inner dialog keeps the callback and gives its answer on the next Update, so a
        // showing lasts at least until the following tick.
        m_inner.Show(std::move(answer));
    }
    void Update() override { m_inner.Update(); }
    int shown = 0;

private:
    ScriptedConsentDialog m_inner;
};

TEST_F(ConsentFlow, ShowsTheDialogOnceAndRemembersTheAnswerAcrossRuns) {
    {
        // The scope closes the first run; the second can know the answer only from the file.
        engine::Preferences prefs(PrefsFile());
        LocalConsentManager consent(prefs);
        CountingDialog dialog(true);
        EXPECT_EQ(RunFlow(consent, &dialog), 1);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_TRUE(consent.IsFlowDone());
        EXPECT_TRUE(consent.HasGdprConsent());
    }
    engine::Preferences prefs(PrefsFile());   // the next run reads the stored answer
    LocalConsentManager consent(prefs);
    // This dialog would decline, so if it were shown by mistake the consent checked below would
    // turn false.
    CountingDialog dialog(false);
    EXPECT_EQ(RunFlow(consent, &dialog), 1);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(consent.HasGdprConsent());
}

TEST_F(ConsentFlow, DeclineCompletesTheFlowWithoutGdprConsent) {
    engine::Preferences prefs(PrefsFile());
    LocalConsentManager consent(prefs);
    CountingDialog dialog(false);
    EXPECT_EQ(RunFlow(consent, &dialog), 1);
    EXPECT_TRUE(consent.IsFlowDone());
    EXPECT_FALSE(consent.HasGdprConsent());
}

TEST_F(ConsentFlow, WaitsForADialogAndIsShowingUntilAnswered) {
    engine::Preferences prefs(PrefsFile());
    LocalConsentManager consent(prefs);
    int completions = 0;
    consent.StartFlow([&] { ++completions; });
    // Without a dialog the flow stays open: Tick neither reports nor counts as showing, however
    // often it runs.
    for (int i = 0; i < 5; ++i) consent.Tick();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(consent.IsDialogShowing());

    CountingDialog dialog(true);
    consent.SetDialog(&dialog);
    consent.Tick();   // shown
    EXPECT_TRUE(consent.IsDialogShowing());
    // The first of these ticks brings the answer, the second the completion; the other three must
    // change nothing.
    for (int i = 0; i < 5; ++i) consent.Tick();
    EXPECT_FALSE(consent.IsDialogShowing());
    EXPECT_EQ(completions, 1);
    consent.StartFlow([&] { ++completions; });   // a later flow reports at once, without the dialog
    consent.Tick();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(dialog.shown, 1);
}

// The settings reopen the question: a new answer replaces the stored one and is reported once; the
// consent-management page needs the internet, and without it reports at once with the answer unchanged.
TEST_F(ConsentFlow, ReopenedDialogsChangeTheAnswerAndTheManagementPageNeedsTheInternet) {
    engine::Preferences prefs(PrefsFile());
    bool online = true;
    // The lambda reads the local by reference, so setting online below switches the connection for
    // the same manager.
    LocalConsentManager consent(prefs, [&] { return online; });
    EXPECT_FALSE(consent.IsConsentManagementButtonNeeded()) << "nothing to change before the first answer";
    CountingDialog accept(true);
    ASSERT_EQ(RunFlow(consent, &accept), 1);
    EXPECT_TRUE(consent.IsConsentManagementButtonNeeded());

    CountingDialog decline(false);
    consent.SetDialog(&decline);
    int done = 0;
    consent.ShowGdprDialog([&] { ++done; });
    consent.ShowConsentManagementDialog([&] { done += 100; });   // ignored while the first is asked
    // Show, answer and report take three ticks, as in the first flow.
    for (int i = 0; i < 5; ++i) consent.Tick();
    // Had the second request been taken, 100 would have been added here.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(decline.shown, 1);
    EXPECT_FALSE(consent.HasGdprConsent()) << "the new answer replaced the old";
    EXPECT_TRUE(consent.IsFlowDone());

    consent.SetDialog(&accept);
    online = false;
    consent.ShowConsentManagementDialog([&] { ++done; });
    // One tick is enough, since no dialog has to open and the report is due from the moment of the
    // call.
    consent.Tick();
    EXPECT_EQ(done, 2) << "reported on the next tick";
    EXPECT_EQ(accept.shown, 1) << "no page without the internet";
    EXPECT_FALSE(consent.HasGdprConsent());

    online = true;
    consent.ShowConsentManagementDialog([&] { ++done; });
    for (int i = 0; i < 5; ++i) consent.Tick();
    EXPECT_EQ(done, 3);
    // The same dialog object is used again: one showing in the first flow and one now, none for
    // the attempt made offline.
    EXPECT_EQ(accept.shown, 2);
    EXPECT_TRUE(consent.HasGdprConsent());
}

// One damaged preference: the name becomes the end of the test's name, and write puts the bad
// value into the preferences.
struct StoredValue {
    const char* name;
    std::function<void(engine::Preferences&)> write;
};

class DamagedConsentPrefs : public ConsentFlow, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(DamagedConsentPrefs, ReadAsNotAnsweredSoTheDialogShowsAgain) {
    {
        engine::Preferences prefs(PrefsFile());
        GetParam().write(prefs);
        // The value must reach the file, because the manager below works on preferences loaded
        // anew.
        ASSERT_TRUE(prefs.Save());
    }
    engine::Preferences prefs(PrefsFile());
    LocalConsentManager consent(prefs);
    EXPECT_FALSE(consent.IsFlowDone());
    CountingDialog dialog(true);
    EXPECT_EQ(RunFlow(consent, &dialog), 1);
    EXPECT_EQ(dialog.shown, 1);
}

// An integer other than 1, and two values that look like 1 but have the wrong type, so reading
// must not convert them to a yes.
INSTANTIATE_TEST_SUITE_P(Sdk, DamagedConsentPrefs, ::testing::Values(
    StoredValue{"out_of_range", [](engine::Preferences& p) { p.SetInt(LocalConsentManager::kFlowDoneKey, 7); }},
    StoredValue{"string", [](engine::Preferences& p) { p.SetString(LocalConsentManager::kFlowDoneKey, "1"); }},
    StoredValue{"float", [](engine::Preferences& p) { p.SetFloat(LocalConsentManager::kFlowDoneKey, 1.f); }}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sdk
