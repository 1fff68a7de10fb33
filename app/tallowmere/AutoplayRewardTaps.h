#pragma once
// How the unattended player (--autoplay) answers the reward windows, with taps through the pointer input as a
// player's finger would: in a chest room it opens a chest for free, sometimes one more for an ad, then closes
// the room; it takes idle gold as it is or tries the ad that multiplies it (watched or skipped as --ad-watch
// says), and claims the confirmation; it answers the review prompt with a few stars and confirms, or now and then
// closes it without a rating; and every few minutes, with no window open, it may press the HUD's boost
// button. A rewarded button that cannot be pressed is never tapped. Choices come from its own seeded generator, so
// a seed repeats a run. It looks for a window every few frames.

#include "engine/input/InputSource.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <memory>

namespace engine {
class Component;
class Template;
}  // namespace engine

namespace game {

class AutoplayRewardTaps final : public engine::InputSource {
public:
    static constexpr float kTryAd = 0.5f;     // chance that a window's ad is tried once
    static constexpr float kBoost = 0.3f;     // chance that the boost is pressed when its time comes
    static constexpr int kBoostEvery = 3 * 60 * 60;   // frames between thoughts of the boost button

    AutoplayRewardTaps(uint32_t seed, std::unique_ptr<engine::InputSource> inner)
        : m_random(seed), m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kSettleFrames = 40;   // a window's opening animation has ended by then
    static constexpr int kLookEvery = 10;

    struct Choice {
        const void* window = nullptr;                // the window open now (only compared)
        const engine::Component* button = nullptr;   // what to tap; null: wait
        bool triesAd = false;
        bool isReviewPrompt = false;
    };
    Choice ChooseTap() const;
    Choice ChooseInChestRoom() const;
    Choice ChooseInIdleGold() const;
    Choice ChooseInReviewPrompt() const;
    void Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out);
    void ThinkOfBoost(int frame, std::vector<engine::InputEvent>& out);

    engine::Random m_random;
    std::unique_ptr<engine::InputSource> m_inner;
    const void* m_window = nullptr;   // the window being answered
    int m_seenSince = -1;             // settling since; again after each tap
    bool m_tryAd = false;             // drawn once per window
    bool m_adTried = false;
    int m_freeChest = 0;              // drawn once per chest room
    int m_stars = 0;                  // drawn once per review prompt: 0 closes it without a rating
    mutable const engine::Template* m_confirmationTemplate = nullptr;   // content: lives for the run
    int m_releaseAt = -1;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
