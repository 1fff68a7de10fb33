#pragma once
// The game's own review prompt, opened by the ad pacing when its rule allows: five stars, a confirm button and a
// close button. Confirming a rating marks the review done for good ("review_prompt_done" in the stored
// preferences), thanks the player, hands a good rating on to the store page and closes by itself after a moment;
// closing without a rating reports 0. Either way the bus hears Event_ReviewPrompt with the rating.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class UIReviewPrompt final : public UIWindow {
public:
    static void Describe(engine::Fields<UIReviewPrompt>& f);
    std::vector<engine::Ref<engine::Button>> m_starButtons;   // rating = position + 1
    engine::Ref<engine::Button> m_confirmRateButton;
    engine::Ref<engine::Button> m_closeButton;
    engine::Ref<engine::GameObject> m_mainParentObject;
    engine::Ref<engine::GameObject> m_thankYouObject;        // optional
    bool m_pauseGameTimeScaleZero = true;
    std::string m_ratingURL_android;                         // the store page
    int m_minStarsToForwardToRealRating = 4;
    float m_autoCloseTimeAfterRating = 2;                    // s of unscaled time from the thanks to closing
    engine::Color m_starClickedColor {1.f, 0.92156863f, 0.015686275f, 1.f};

    static constexpr const char* kReviewPromptDoneKey = "review_prompt_done";

    // The player has rated, in this run or an earlier one.
    static bool HasDoneReview();
    // Shown in this run, or rated at any time.
    static bool HasSeenReview();

    void OnClickedStarButton(int rating);
    void OnClickedConfirmRate();
    void OnClickedClose();
    bool IsAbleToConfirm() const { return m_currentRating > 0; }
    int CurrentRating() const { return m_currentRating; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void StartClose(FinalAction finalAction) override;
    bool OnBackKey() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void ShowStars();
    void Remove();

    int m_currentRating = 0;
    Timer m_closeTimer;
    engine::Color m_starDefaultColor = engine::Color::White();
    bool m_paused = false;
    std::vector<engine::Subscription> m_clicks;
};

}  // namespace game
