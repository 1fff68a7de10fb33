/*
 * Checks that event classes can be told apart at run time. Each listed event goes through one
 * helper, which compares its id with its class constant and adds that id to a shared set; a
 * repeated id fails at the insertion. A second test covers the refused downcast, the case a
 * listener meets when an event of another class arrives.
 */
#include "core/Events.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

template <class E> void ExpectOwnId(const E& event, std::set<uint32_t>& seen) {
    EXPECT_EQ(event.id, E::ID);
    // Zero is refused as an id, so a class left at 0 fails even if no other class uses it.
    EXPECT_NE(E::ID, 0u);
    EXPECT_TRUE(seen.insert(E::ID).second) << "two event classes share 0x" << std::hex << E::ID;
    // The cast back from the base must give the very same object, not merely a non-null pointer.
    EXPECT_EQ(static_cast<const BaseEvent&>(event).As<E>(), &event);
}

// A listener tells events apart by id alone, so every class must carry its own.
TEST(Events, EveryClassCarriesItsOwnDistinctId) {
    std::set<uint32_t> seen;
    ExpectOwnId(CameraTransitionDoneEvent(true), seen);
    ExpectOwnId(LoadingScenePrefabEvent(0, 1, false), seen);
    ExpectOwnId(AdMediationInitEvent(nullptr), seen);
    ExpectOwnId(AdMediationErrorEvent(0, 1), seen);
    ExpectOwnId(AdMediationInfoEvent(0, 1), seen);
    ExpectOwnId(AdMediationClosedAdEvent(1, true, false), seen);
    ExpectOwnId(AdMediationRewardedAdShownEvent(1), seen);
    ExpectOwnId(AdMediationUnrewardedAdShownEvent(0), seen);
    ExpectOwnId(AdMediationStartShowAdEvent(1, true, "rewarded_revive"), seen);
    ExpectOwnId(AdMediationBannerAdEvent(AdMediationBannerAdEvent::kClicked), seen);
    ExpectOwnId(Event_ABTestVariablesApplied(), seen);
    ExpectOwnId(SkinUnlockedEvent(3, "ad"), seen);
    ExpectOwnId(SkinEquippedEvent(3), seen);
    ExpectOwnId(MessageBoxEvent(true, false, 1), seen);
    ExpectOwnId(UIMessageBoxClickedEvent(1), seen);
    ExpectOwnId(Event_ReviewPrompt(5), seen);
    ExpectOwnId(UIWindowStateEvent(true, true, "Settings", nullptr), seen);
    ExpectOwnId(Event_BuildingUpgrade(1, 2, "Sawmill"), seen);
    ExpectOwnId(Event_ConstructionFinished("Bridge_01"), seen);
    ExpectOwnId(Event_LootMinerUpgrade(1, 2, "Mine", true), seen);
    ExpectOwnId(Event_PlayerExpAdded(10), seen);
    ExpectOwnId(Event_PlayerUpgrade(1, 2, "Strength", false), seen);
    ExpectOwnId(Event_PlayerLevelUp(4, 0.25f), seen);
    // One entry per call above, 23 in all; a new event class needs its own call and a higher count
    // here.
    EXPECT_EQ(seen.size(), 23u);
}

TEST(Events, AsRejectsAnotherClass) {
    const LoadingScenePrefabEvent load(2, 3, true);
    const BaseEvent& event = load;
    EXPECT_EQ(event.As<Event_PlayerExpAdded>(), nullptr);
    ASSERT_NE(event.As<LoadingScenePrefabEvent>(), nullptr);
    EXPECT_EQ(event.As<LoadingScenePrefabEvent>()->newSceneIndex, 3);
}

}  // namespace
}  // namespace game
