#pragma once
// How the unattended player (--autoplay) answers the screens between levels, with taps through the pointer input
// as a player's finger would: after a won arena it sometimes watches the ad that multiplies the gold (when the ad
// button can be pressed) and otherwise takes the gold as it is, then goes home or on to the next arena (only
// when the next arena is another one, else a tap on "next" would leave it in the won arena). When a new world is
// announced it closes the announcement, opens the world map from the HUD and travels to that world.
// Choices come from its own seeded generator, so a seed repeats a run. It looks for a screen every few frames.

#include "engine/content/AssetRef.h"
#include "engine/input/InputSource.h"
#include "engine/scene/Ref.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <memory>

namespace engine {
class Component;
class Template;
}

namespace game {

class CheckForNewWorldUnlock;

class AutoplayLevelScreenTaps final : public engine::InputSource {
public:
    static constexpr float kWatchGoldAd = 0.5f;    // chance that it multiplies the gold by an ad
    static constexpr float kNextArena = 0.4f;      // chance that it fights on instead of going home

    AutoplayLevelScreenTaps(uint32_t seed, std::unique_ptr<engine::InputSource> inner)
        : m_random(seed), m_inner(std::move(inner)) {}

    void Collect(int frame, std::vector<engine::InputEvent>& out) override;
    engine::InputSource* Beneath() override { return m_inner.get(); }

private:
    static constexpr int kSettleFrames = 40;   // a screen's opening animation has ended by then
    static constexpr int kLookEvery = 10;
    static constexpr int kWaitForAdFrames = 600;

    struct Choice {
        const void* screen = nullptr;                // the screen open now (only compared)
        const engine::Component* button = nullptr;   // what to tap on it; null: not yet
        int announcedWorld = -1;                     // the tap closes the announcement of this world
        bool answersVisit = false;                   // the tap answers the map opened for the visit
    };
    Choice ChooseTap() const;
    const engine::AssetRef<engine::Template>& AnnouncementTemplate() const;
    void Tap(int frame, const engine::Component& button, std::vector<engine::InputEvent>& out);

    mutable engine::Ref<CheckForNewWorldUnlock> m_unlockWatcher;   // found once, for the announcement's template
    engine::Random m_random;
    std::unique_ptr<engine::InputSource> m_inner;
    const void* m_screen = nullptr;   // the screen being answered
    int m_seenSince = -1;
    int m_framesOnScreen = 0;         // since the screen being answered was first seen
    bool m_watchAd = false;           // drawn once per win screen
    bool m_fightOn = false;           // drawn once per second win screen
    int m_worldToVisit = -1;          // a world announced, not yet travelled to
    int m_releaseAt = -1;
    engine::Vector2 m_tapPosition {0.f, 0.f};
};

}  // namespace game
