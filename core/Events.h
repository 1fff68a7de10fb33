/*
 * Defines the messages of the bus as structs that pass their ID to BaseEvent and keep the
 * constructor's arguments as public fields. The bus finds listeners by that id, and a listener
 * gets the fields back through As<T>(), which compares ids and then casts without a further check.
 * Each ID must therefore be nonzero and unique: with a shared one, an event would be read with
 * another struct's layout. Strings and the ad configuration are owned by the event and last as
 * long as it does, while the window pointer is not owned.
 */
#pragma once
// Every event class the bus carries, with its id and payload. Sections: level and camera · ad mediation ·
// skins · message boxes and windows · buildings, constructions and the player.
//
// Types of higher modules are only declared here, so this module depends on nothing above the engine.

#include "core/BaseEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {
class AdMediationConfig;   // the ad SDK's configuration, delivered once it has initialised
}

namespace game {

// A declaration is enough for the pointer held below; a listener that uses the window needs the
// full definition.
class UIWindow;

// ------------------------------------------------------------------------------------------------ level and camera

struct CameraTransitionDoneEvent final : BaseEvent {
    // Belongs to the class, so As<T>() can compare it with the id stored in the object before it
    // casts.
    static constexpr uint32_t ID = 0x0D1D5438;
    // Parameter and member share a name: in the initialiser the one outside the parentheses is the
    // member, the one inside the parameter.
    explicit CameraTransitionDoneEvent(bool isLevelStartTransition)
        : BaseEvent(ID), isLevelStartTransition(isLevelStartTransition) {}
    bool isLevelStartTransition;
};

// Raised twice per level load: before the old level is destroyed (newSceneLoaded false) and after the new one
// exists (true).
struct LoadingScenePrefabEvent final : BaseEvent {
    static constexpr uint32_t ID = 0xDB189993;
    LoadingScenePrefabEvent(int prevSceneIndex, int newSceneIndex, bool newSceneLoaded)
        : BaseEvent(ID), prevSceneIndex(prevSceneIndex), newSceneIndex(newSceneIndex), newSceneLoaded(newSceneLoaded) {}
    int prevSceneIndex;
    int newSceneIndex;
    // Both raises carry the same id, so a listener that should act once per load has to test this
    // flag.
    bool newSceneLoaded;
};

// ------------------------------------------------------------------------------------------------ ad mediation
// adId: 0 is the interstitial, 1 the rewarded ad.

struct AdMediationInitEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x130E3319;
    explicit AdMediationInitEvent(std::shared_ptr<const sdk::AdMediationConfig> config)
        : BaseEvent(ID), config(std::move(config)) {}
    // The event shares ownership, so the configuration lives at least as long as the event; a
    // listener can copy the pointer to keep it longer, but only for reading.
    std::shared_ptr<const sdk::AdMediationConfig> config;
};

struct AdMediationErrorEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x90D170A8;
    AdMediationErrorEvent(int adId, int error) : BaseEvent(ID), adId(adId), error(error) {}
    int adId;
    int error;
};

// Has the same fields as the error event but another id. A listener registered for one is not
// called for the other, and As<AdMediationErrorEvent>() gives null here.
struct AdMediationInfoEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x90D160A8;
    AdMediationInfoEvent(int adId, int error) : BaseEvent(ID), adId(adId), error(error) {}
    int adId;
    int error;
};

struct AdMediationClosedAdEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x2ADCDFB1;
    // Two bools stand side by side, so swapped arguments would compile.
    // AdMediationClosedAdEvent(1, true, false) means the rewarded ad, watched and not clicked.
    AdMediationClosedAdEvent(int adId, bool resultWatched, bool resultClicked)
        : BaseEvent(ID), adId(adId), resultWatched(resultWatched), resultClicked(resultClicked) {}
    int adId;
    bool resultWatched;
    bool resultClicked;
};

struct AdMediationRewardedAdShownEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x0266A17A;
    explicit AdMediationRewardedAdShownEvent(int adId) : BaseEvent(ID), adId(adId) {}
    int adId;
};

struct AdMediationUnrewardedAdShownEvent final : BaseEvent {
    static constexpr uint32_t ID = 0xDD888E14;
    explicit AdMediationUnrewardedAdShownEvent(int adId) : BaseEvent(ID), adId(adId) {}
    int adId;
};

struct AdMediationStartShowAdEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x0266A17B;
    // The text is taken by value and moved into the member, so the event has its own copy while it
    // waits in a queue. isRewarded is stored as given, not derived from adId.
    AdMediationStartShowAdEvent(int adId, bool isRewarded, std::string placementName)
        : BaseEvent(ID), adId(adId), isRewarded(isRewarded), placementName(std::move(placementName)) {}
    int adId;
    bool isRewarded;
    std::string placementName;
};

struct AdMediationBannerAdEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x90D360A8;
    // An unscoped enum converts to int, so passing kClicked stores 2 without a cast. The field is
    // a plain int and can hold other values too, so a listener should not assume one of these
    // three. This event has no adId.
    enum Type : int { kLoaded = 0, kFailedToLoad = 1, kClicked = 2 };
    explicit AdMediationBannerAdEvent(int type) : BaseEvent(ID), type(type) {}
    int type;
};

struct Event_ABTestVariablesApplied final : BaseEvent {
    static constexpr uint32_t ID = 0xCAC8920F;
    // There is no payload; the arrival itself is the message.
    Event_ABTestVariablesApplied() : BaseEvent(ID) {}
};

// ------------------------------------------------------------------------------------------------ skins

struct SkinUnlockedEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x7F09B6AC;
    SkinUnlockedEvent(int skinIndex, std::string unlockSource)
        : BaseEvent(ID), skinIndex(skinIndex), unlockSource(std::move(unlockSource)) {}
    int skinIndex;
    std::string unlockSource;
};

struct SkinEquippedEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x93E3233C;
    explicit SkinEquippedEvent(int skinIndex) : BaseEvent(ID), skinIndex(skinIndex) {}
    int skinIndex;
};

// ------------------------------------------------------------------------------------------------ message boxes and windows

struct MessageBoxEvent final : BaseEvent {
    static constexpr uint32_t ID = 0x54E1ED73;
    MessageBoxEvent(bool isOpening, bool isError, int responseMask)
        : BaseEvent(ID), isOpening(isOpening), isError(isError), responseMask(responseMask) {}
    // One id covers both directions, so listeners tell them apart by this flag.
    bool isOpening;
    bool isError;
    int responseMask;
};

struct UIMessageBoxClickedEvent final : BaseEvent {
    static constexpr uint32_t ID = 0xE28E1582;
    explicit UIMessageBoxClickedEvent(int response) : BaseEvent(ID), response(response) {}
    int response;
};

struct Event_ReviewPrompt final : BaseEvent {
    static constexpr uint32_t ID = 0x306A1AE2;
    explicit Event_ReviewPrompt(int rating) : BaseEvent(ID), rating(rating) {}
    int rating;
};

// Delivered at once, so the window is alive while listeners read it.
struct UIWindowStateEvent final : BaseEvent {
    static constexpr uint32_t ID = 0xE2F1E7C0;
    UIWindowStateEvent(bool isOpening, bool soundsEnabled, std::string windowName, UIWindow* window)
        : BaseEvent(ID), isOpening(isOpening), soundsEnabled(soundsEnabled), windowName(std::move(windowName)),
          window(window) {}
    bool isOpening;
    bool soundsEnabled;
    std::string windowName;
    // Not owned: keeping the event through shared_from_this() does not keep the window alive. A
    // listener that stores the event can still use windowName, which is a copy, but must not count
    // on this pointer.
    UIWindow* window;
};

// ------------------------------------------------------------------------------------------------ buildings, constructions and the player

struct Event_BuildingUpgrade final : BaseEvent {
    static constexpr uint32_t ID = 0x07E9F4CA;
    Event_BuildingUpgrade(int oldUpgradeLevel, int newUpgradeLevel, std::string objectName)
        : BaseEvent(ID), oldUpgradeLevel(oldUpgradeLevel), newUpgradeLevel(newUpgradeLevel),
          objectName(std::move(objectName)) {}
    // Both levels travel with the event, so a listener can see the size of the step: 2 and 5 mean
    // three levels. The constructor does not check their order.
    int oldUpgradeLevel;
    int newUpgradeLevel;
    std::string objectName;
};

struct Event_ConstructionFinished final : BaseEvent {
    static constexpr uint32_t ID = 0x543EA16A;
    explicit Event_ConstructionFinished(std::string name) : BaseEvent(ID), name(std::move(name)) {}
    std::string name;
};

struct Event_LootMinerUpgrade final : BaseEvent {
    static constexpr uint32_t ID = 0x07E9F4C8;
    Event_LootMinerUpgrade(int oldUpgradeLevel, int newUpgradeLevel, std::string objectName, bool free)
        : BaseEvent(ID), oldUpgradeLevel(oldUpgradeLevel), newUpgradeLevel(newUpgradeLevel),
          objectName(std::move(objectName)), free(free) {}
    int oldUpgradeLevel;
    int newUpgradeLevel;
    std::string objectName;
    // Inside the struct this name hides the C library's free().
    bool free;
};

struct Event_PlayerExpAdded final : BaseEvent {
    static constexpr uint32_t ID = 0x94C2D874;
    explicit Event_PlayerExpAdded(int expAmount) : BaseEvent(ID), expAmount(expAmount) {}
    // Queued events are not merged: amounts of 5 and 7 reach a listener as two calls.
    int expAmount;
};

struct Event_PlayerUpgrade final : BaseEvent {
    // The building, miner and player upgrades have ids that differ only in the last digit, but
    // they are unrelated to the bus; a listener for all three registers three times.
    static constexpr uint32_t ID = 0x07E9F4C9;
    Event_PlayerUpgrade(int oldUpgradeLevel, int newUpgradeLevel, std::string statName, bool free)
        : BaseEvent(ID), oldUpgradeLevel(oldUpgradeLevel), newUpgradeLevel(newUpgradeLevel),
          statName(std::move(statName)), free(free) {}
    int oldUpgradeLevel;
    int newUpgradeLevel;
    std::string statName;
    bool free;
};

struct Event_PlayerLevelUp final : BaseEvent {
    static constexpr uint32_t ID = 0x94C2D875;
    Event_PlayerLevelUp(int newLevel, float newExpPercentage)
        : BaseEvent(ID), newLevel(newLevel), newExpPercentage(newExpPercentage) {}
    // Unlike the upgrade events, this one carries no old level; a listener that needs the
    // difference has to remember the previous one.
    int newLevel;
    float newExpPercentage;
};

}  // namespace game
