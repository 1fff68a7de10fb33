#pragma once
// The offer window of a waiting pet: it shows the pet and offers it for a rewarded ad; a watched ad equips it.

namespace game {

class PetInput;

class IPetOfferWindow {
public:
    virtual ~IPetOfferWindow() = default;
    virtual void Enable(const PetInput& pet) = 0;
};

}  // namespace game
