#pragma once
// The offer window of a buff pick-up: it shows the buff and offers a rewarded ad, and once the ad has been
// watched it grants the buff to the player and calls back.

namespace game {

class IBuffOfferWindow {
public:
    virtual ~IBuffOfferWindow() = default;
    virtual bool IsOpenAndEnabled() const = 0;
    virtual void Hide() = 0;
};

}  // namespace game
