// The review prompt on the shipped game, headless: it opens after a level switch that asks for it only once the
// player has played long enough and no prompt was shown within the pacing's frequency, answers the player's stars,
// and never shows again once a rating was confirmed, also in the next run.
#include "ads/GameAdTimeManager.h"
#include "app/tallowmere/SessionScenario.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "save/manager/BinaryDate.h"
#include "ui/game/UIReviewPrompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

// Plays the prompt's whole life through the real interface: a level switch asks for it, scripted
// taps press its buttons, and a listener on the event bus records the ratings it reports. The
// fixture steers the two conditions separately, total play time through the save data and elapsed
// time through a clock it hands to the pacing. LaunchToPlay has to come first in each run, since
// it fetches the pacing and installs that clock. The clock value lives in the fixture and so
// carries on into a second run.
struct RatingListener final : IEventListener {
    RatingListener() { EventManager::AddListener(this, Event_ReviewPrompt::ID); }
    ~RatingListener() override { EventManager::RemoveListener(this, Event_ReviewPrompt::ID); }
    void OnEvent(const BaseEvent& event) override { ratings.push_back(event.As<Event_ReviewPrompt>()->rating); }
    std::vector<int> ratings;
};

class ReviewPromptScenario : public SessionScenario {
protected:
    void LaunchToPlay() {
        Launch();
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
        // The scripted source belonged to the previous run's input, so the pointer is dropped and
        // Tap installs a new one.
        m_finger = nullptr;
        auto* pacing = dynamic_cast<GameAdTimeManager*>(GameManager::Instance()->m_adTimeManager.Get());
        ASSERT_NE(pacing, nullptr);
        m_pacing = pacing;
        // Reads the member at each call, so a later AdvanceClock takes effect without setting the
        // clock again.
        m_pacing->SetUtcClock([this] { return m_utcTicks; });
        ASSERT_TRUE(Engine().RunUntil([&] { return Ads().GetStateForAd(0) == AdMediationState::AdLoaded; }, 10 * 60));
    }
    static IAdMediationManager& Ads() { return *GameManager::Ads(); }
    // As if the player had played that long in all.
    void SetPlayTime(float seconds) {
        SaveDataManager& save = GameManager::Instance()->SaveManager();
        // Play time can only be added to here, so the difference to the current total is passed:
        // from 40 to 100 it adds 60.
        save.AddPlayTime(seconds - save.Data().m_totalPlayTime);
    }
    void AdvanceClock(float seconds) { m_utcTicks += static_cast<int64_t>(seconds * BinaryDate::kTicksPerSecond); }

    // A switch between the first two worlds that asks for the prompt, as the one that leaves a won arena does; the
    // prompt, if any, once its opening has played.
    UIReviewPrompt* SwitchAskingForTheReview() {
        // Flips between index 0 and 1, so it works only from one of those two worlds. The last
        // argument is the request for the prompt.
        GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 1 - GameManager::CurrentLevelIndex(), "", true);
        // Checked first because the wait below would end at once if the switch had not begun.
        EXPECT_TRUE(GameManager::Instance()->IsSwitchingLevel());
        Engine().RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 10 * 60);
        UIReviewPrompt* prompt = Engine().GetWorld().FindObjectOfType<UIReviewPrompt>();
        // A prompt object that exists but is inactive counts as not shown.
        if (!prompt || !prompt->IsActiveAndEnabled()) return nullptr;
        Engine().RunUntil([&] { return !prompt->IsPlayingAnimation(); }, 60);
        return prompt;
    }

    void Tap(const engine::Component& control) {
        const engine::UIRect area = control.GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Input& input = *Engine().GetSystem<engine::Input>();
        // A source is installed only when the current one is not ours. The input owns it, and
        // m_finger merely points to it.
        if (!m_finger || input.Source() != m_finger) {
            auto script = std::make_unique<engine::ScriptedInputSource>();
            m_finger = script.get();
            input.SetSource(std::move(script));
        }
        // The tap goes to the centre of the control and is scheduled for the next frame, so the
        // frames run below are what deliver it.
        m_finger->Tap(input.Frame() + 1, {area.x + area.width * 0.5f, area.y + area.height * 0.5f});
        Engine().RunFrames(3);
    }

    // The reference turns false once the prompt is destroyed, so both a destroyed and a merely
    // hidden prompt count as gone.
    static bool IsGone(const engine::Ref<UIReviewPrompt>& prompt) { return !prompt || !prompt->IsActiveAndEnabled(); }

    // Moves only through AdvanceClock, so the real duration of the test never counts towards the
    // frequency.
    int64_t m_utcTicks = BinaryDate::UtcNowTicks();
    GameAdTimeManager* m_pacing = nullptr;
    engine::ScriptedInputSource* m_finger = nullptr;
};

TEST_F(ReviewPromptScenario, OpensWhenThePacingAllowsAndNeverAgainOnceRated) {
    LaunchToPlay();
    auto listener = std::make_unique<RatingListener>();   // of this run's bus
    SetPlayTime(m_pacing->review_prompt_min_playtime - 10);
    EXPECT_EQ(SwitchAskingForTheReview(), nullptr) << "not before the minimum play time";

    SetPlayTime(m_pacing->review_prompt_min_playtime + 1);
    engine::Ref<UIReviewPrompt> prompt = SwitchAskingForTheReview();
    ASSERT_TRUE(prompt) << "the first switch past the minimum play time shows it";
    EXPECT_FALSE(prompt->m_confirmRateButton->IsInteractable()) << "nothing to confirm without a star";
    Tap(*prompt->m_closeButton.Get());
    ASSERT_TRUE(Engine().RunUntil([&] { return IsGone(prompt); }, 60)) << "closed without a rating";
    Engine().RunFrames(2);
    // Closing without a star is reported too, as a rating of 0.
    EXPECT_EQ(listener->ratings, std::vector<int> {0});

    AdvanceClock(static_cast<float>(m_pacing->review_prompt_frequency) - 5);
    EXPECT_EQ(SwitchAskingForTheReview(), nullptr) << "not again within the frequency";
    // The clock now stands 5 seconds past the frequency, counted from the first prompt. The
    // refused switch 5 seconds before the limit must not have restarted that interval.
    AdvanceClock(10);
    prompt = SwitchAskingForTheReview();
    ASSERT_TRUE(prompt) << "again once the frequency has passed";
    Tap(*prompt->m_starButtons[4].Get());
    // Star buttons are indexed from 0, so this lowers the choice from five stars to three.
    Tap(*prompt->m_starButtons[2].Get());
    EXPECT_EQ(prompt->CurrentRating(), 3);
    EXPECT_EQ(prompt->m_starButtons[2]->GetComponent<engine::Image>()->GetColor(), prompt->m_starClickedColor);
    EXPECT_NE(prompt->m_starButtons[3]->GetComponent<engine::Image>()->GetColor(), prompt->m_starClickedColor)
        << "stars above the rating go back";
    Tap(*prompt->m_starButtons[4].Get());
    // Captured only from here, so the store address in the log can come only from the
    // confirmation.
    engine::LogCapture log;
    Tap(*prompt->m_confirmRateButton.Get());
    EXPECT_TRUE(prompt->m_thankYouObject->ActiveSelf());
    EXPECT_FALSE(prompt->m_mainParentObject->ActiveSelf());
    EXPECT_TRUE(UIReviewPrompt::HasDoneReview());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, prompt->m_ratingURL_android)) << "five stars lead to the store page";
    ASSERT_TRUE(Engine().RunUntil([&] { return IsGone(prompt); }, 5 * 60)) << "it closes by itself after the thanks";
    // One entry for each prompt: the stars tapped on the way to five are not reported, only the
    // confirmed rating.
    EXPECT_EQ(listener->ratings, (std::vector<int> {0, 5}));

    // Ten times the frequency rules out the pacing as the reason for the refusal, leaving the
    // finished review.
    AdvanceClock(10 * static_cast<float>(m_pacing->review_prompt_frequency));
    EXPECT_EQ(SwitchAskingForTheReview(), nullptr) << "never again once rated";
    // The listener has to leave the bus it joined before the next launch starts a new run.
    listener.reset();

    LaunchToPlay();
    SetPlayTime(m_pacing->review_prompt_min_playtime + 1);
    AdvanceClock(10 * static_cast<float>(m_pacing->review_prompt_frequency));
    // Asked before any switch in this run, so the answer has to come from what the earlier run
    // kept.
    EXPECT_TRUE(UIReviewPrompt::HasSeenReview());
    EXPECT_EQ(SwitchAskingForTheReview(), nullptr) << "nor in the next run";
}

struct RatingCase {
    const char* name;
    int stars;
    bool storePage;
};

class ReviewPromptRating : public ReviewPromptScenario, public ::testing::WithParamInterface<RatingCase> {};

// Every confirmed rating thanks the player and counts as done; only four stars and up go on to the store page.
TEST_P(ReviewPromptRating, ThanksAndHandsOnlyGoodRatingsToTheStorePage) {
    LaunchToPlay();
    SetPlayTime(m_pacing->review_prompt_min_playtime + 1);
    engine::Ref<UIReviewPrompt> prompt = SwitchAskingForTheReview();
    ASSERT_TRUE(prompt);
    // Stars count from 1 and buttons from 0, so three stars tap index 2.
    Tap(*prompt->m_starButtons[GetParam().stars - 1].Get());
    engine::LogCapture log;
    Tap(*prompt->m_confirmRateButton.Get());
    EXPECT_TRUE(prompt->m_thankYouObject->ActiveSelf());
    EXPECT_TRUE(UIReviewPrompt::HasDoneReview());
    // Compares both ways: four stars must log the store address and three must not.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, prompt->m_ratingURL_android), GetParam().storePage);
}

// Three and four stars lie on either side of the limit for the store page.
INSTANTIATE_TEST_SUITE_P(ReviewPrompt, ReviewPromptRating, ::testing::Values(
    RatingCase{"three_stars", 3, false},
    RatingCase{"four_stars", 4, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
