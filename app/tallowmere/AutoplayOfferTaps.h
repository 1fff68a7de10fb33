#pragma once
// How the unattended player (--autoplay) answers buff offers: once an offer has been on screen for a moment it
// taps, through the pointer input as a player's finger would, either the offer's rewarded-ad button or its close
// button. A pick-up's offer, which it walked to on purpose, is mostly taken; the timed offer over the hero only
// now and then, and otherwise left to run out. A button that cannot be pressed (ads not ready) is never tapped:
// the pick-up's offer is closed instead. Choices come from its own seeded generator, so a seed repeats a run.
// Looking for an offer walks the scene, so it looks only every few frames while none is open.

#include "engine/input/InputSource.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <memory>

namespace game {

class AutoplayOfferTaps final : public engine::InputSource {
public:
    static constexpr float kTakePickupOffer = 0.8f;   // chance that a pick-up's offer is watched
    static constexpr float kTakeTimedOffer = 0.35f;   // chance that the timed offer is watched

    AutoplayOfferTaps(uint32_t seed, std::unique_ptr<engine::InputSource> inner)
        : m_random(seed), m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kSettleFrames = 40;   // the offer's opening animation has ended by then
    static constexpr int kLookEvery = 10;      // frames between looks while no offer is open

    enum class Answer { Undecided, Watch, Close, LetRunOut };
    struct Offer;
    Offer FindOffer() const;
    void Tap(int frame, const engine::Vector2& at, std::vector<engine::InputEvent>& out);

    engine::Random m_random;
    std::unique_ptr<engine::InputSource> m_inner;
    const void* m_offer = nullptr;   // the offer being answered, only compared
    int m_seenSince = -1;
    Answer m_answer = Answer::Undecided;
    bool m_answered = false;
    int m_releaseAt = -1;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
