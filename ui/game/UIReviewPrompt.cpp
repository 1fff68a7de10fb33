/*
 * Turns star clicks into a rating, and a confirmed rating into a stored flag, an event and, if it
 * is high enough, a visit to the store page. The close timer doubles as the window's state: while
 * it is Disabled the player may still choose, and once confirming has started it the stars, the
 * confirm button and the close button no longer react. OnEnable resets the rating and the timer
 * and takes the pause; StartClose gives the pause back, whichever way the window was closed.
 */
#include "ui/game/UIReviewPrompt.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/TimeScaleManager.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProcessState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// Seen in this run: a new run (and every test's fresh engine) starts unseen.
bool& SeenThisPlaySession() {
    static bool seen = [] {
        // The initialiser runs once, on the first call, so the reset is registered once. The reset
        // calls this function again, which works because it runs later, when the static already
        // exists.
        engine::ProcessState::AddReset([] { SeenThisPlaySession() = false; });
        return false;
    }();
    return seen;
}

engine::Image* StarImage(const engine::Ref<engine::Button>& star) {
    engine::Button* button = star.Get();
    return button ? button->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void UIReviewPrompt::Describe(engine::Fields<UIReviewPrompt>& f) {
    DescribeWindow(f);
    f("m_starButtons", &UIReviewPrompt::m_starButtons)("m_confirmRateButton", &UIReviewPrompt::m_confirmRateButton)(
        "m_closeButton", &UIReviewPrompt::m_closeButton)("m_mainParentObject", &UIReviewPrompt::m_mainParentObject)(
        "m_thankYouObject", &UIReviewPrompt::m_thankYouObject)(
        "m_pauseGameTimeScaleZero", &UIReviewPrompt::m_pauseGameTimeScaleZero)(
        "m_ratingURL_android", &UIReviewPrompt::m_ratingURL_android)(
        "m_minStarsToForwardToRealRating", &UIReviewPrompt::m_minStarsToForwardToRealRating)(
        "m_autoCloseTimeAfterRating", &UIReviewPrompt::m_autoCloseTimeAfterRating)(
        "m_starClickedColor", &UIReviewPrompt::m_starClickedColor);
}

bool UIReviewPrompt::HasDoneReview() {
    engine::Platform* platform = engine::Platform::Find();
    // Without a platform there are no stored preferences, and the review counts as not done.
    return platform && platform->Prefs().GetInt(kReviewPromptDoneKey) != 0;
}

bool UIReviewPrompt::HasSeenReview() { return SeenThisPlaySession() || HasDoneReview(); }

void UIReviewPrompt::Awake() {
    UIWindow::Awake();
    if (m_ratingURL_android.empty()) engine::Log::Error("No Rating URL on android assigned!");
    // The first star's colour stands for all unlit stars. It must be read before ShowStars
    // recolours them, which first happens in OnEnable.
    if (const engine::Image* first = m_starButtons.empty() ? nullptr : StarImage(m_starButtons.front())) {
        m_starDefaultColor = first->GetColor();
    }
    if (engine::GameObject* main = m_mainParentObject.Get()) main->SetActive(true);
    if (engine::GameObject* thanks = m_thankYouObject.Get()) thanks->SetActive(false);
    for (size_t i = 0; i < m_starButtons.size(); ++i) {
        if (engine::Button* star = m_starButtons[i].Get()) {
            // Copied into the handler, so each star keeps its own number: position 0 gives rating
            // 1.
            const int rating = static_cast<int>(i) + 1;
            m_clicks.push_back(star->OnClick.Subscribe([this, rating] { OnClickedStarButton(rating); }));
        }
    }
    if (engine::Button* confirm = m_confirmRateButton.Get()) {
        m_clicks.push_back(confirm->OnClick.Subscribe([this] { OnClickedConfirmRate(); }));
    }
    if (engine::Button* close = m_closeButton.Get()) m_clicks.push_back(close->OnClick.Subscribe([this] { OnClickedClose(); }));
}

void UIReviewPrompt::OnEnable() {
    UIWindow::OnEnable();
    m_currentRating = 0;
    // Back to Disabled, the state in which the click handlers accept input.
    m_closeTimer.Stop();
    // Being shown is enough to count as seen; no rating is needed.
    SeenThisPlaySession() = true;
    ShowStars();
    // The flag keeps a repeated enable from taking a second pause, as StartClose gives back just
    // one.
    if (m_pauseGameTimeScaleZero && !m_paused) {
        TimeScaleManager::Pause();
        m_paused = true;
    }
}

void UIReviewPrompt::ShowStars() {
    for (size_t i = 0; i < m_starButtons.size(); ++i) {
        // A rating of 3 lights positions 0, 1 and 2. A rating of 0 lights none and leaves the
        // confirm button disabled.
        const bool lit = static_cast<int>(i) < m_currentRating;
        if (engine::Image* star = StarImage(m_starButtons[i])) star->SetColor(lit ? m_starClickedColor : m_starDefaultColor);
    }
    if (engine::Button* confirm = m_confirmRateButton.Get()) confirm->SetInteractable(IsAbleToConfirm());
}

void UIReviewPrompt::OnClickedStarButton(int rating) {
    // After confirming, the rating has been reported and must not change under the thanks.
    if (m_closeTimer.State() != TimerState::Disabled) return;
    m_currentRating = rating;
    ShowStars();
}

void UIReviewPrompt::OnClickedConfirmRate() {
    // A second confirm during the thanks would restart the timer and report the rating twice.
    if (!IsAbleToConfirm() || m_closeTimer.State() != TimerState::Disabled) return;
    engine::Platform* platform = engine::Platform::Find();
    if (platform) {
        // Stored and saved before the store page opens, since opening it may send the game to the
        // background.
        platform->Prefs().SetInt(kReviewPromptDoneKey, 1);
        platform->Prefs().Save();
    }
    if (engine::GameObject* main = m_mainParentObject.Get()) main->SetActive(false);
    if (engine::GameObject* thanks = m_thankYouObject.Get()) thanks->SetActive(true);
    m_closeTimer.Start(m_autoCloseTimeAfterRating);
    // With the default of 4, ratings 4 and 5 open the page, while 1 to 3 just get the thanks.
    if (platform && m_currentRating >= m_minStarsToForwardToRealRating && !m_ratingURL_android.empty()) {
        platform->OpenUrl(m_ratingURL_android);
    }
    EventManager::QueueEvent(std::make_shared<Event_ReviewPrompt>(m_currentRating));
}

void UIReviewPrompt::OnClickedClose() {
    // During the thanks the timer does the closing. Letting the button through would send a 0
    // after the real rating.
    if (m_closeTimer.State() != TimerState::Disabled || IsClosing()) return;
    EventManager::QueueEvent(std::make_shared<Event_ReviewPrompt>(0));
    Remove();
}

bool UIReviewPrompt::OnBackKey() {
    OnClickedClose();
    // The key counts as handled even when the close was ignored, so it does not reach past the
    // prompt during the thanks.
    return true;
}

void UIReviewPrompt::Update() {
    UIWindow::Update();
    if (m_closeTimer.State() != TimerState::Running) return;
    // The prompt may itself have stopped scaled time, in which case a scaled timer would never
    // elapse.
    m_closeTimer.UpdateUnscaled();
    if (!m_closeTimer.Elapsed()) return;
    m_closeTimer.Stop();
    Remove();
}

void UIReviewPrompt::Remove() {
    UIManager* manager = UIManager::InstanceBase();
    if (manager && !IsClosing()) manager->RemoveUIElement(this);
}

void UIReviewPrompt::StartClose(FinalAction finalAction) {
    if (m_paused) {
        // Cleared along with the unpause, so a repeated StartClose can't release a pause that
        // someone else holds.
        m_paused = false;
        TimeScaleManager::Unpause();
    }
    UIWindow::StartClose(finalAction);
}

std::string UIReviewPrompt::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    if (m_starButtons.empty()) return "m_starButtons needs at least one star";
    for (size_t i = 0; i < m_starButtons.size(); ++i) {
        // The message counts from 0: the third star is reported as m_starButtons[2].
        if (!UITemplateCheck::IsSet(m_starButtons[i])) return "m_starButtons[" + std::to_string(i) + "] is not set";
    }
    return UITemplateCheck::FirstUnset({{"m_confirmRateButton", UITemplateCheck::IsSet(m_confirmRateButton)},
                                        {"m_closeButton", UITemplateCheck::IsSet(m_closeButton)},
                                        {"m_mainParentObject", UITemplateCheck::IsSet(m_mainParentObject)}});
}

}  // namespace game
