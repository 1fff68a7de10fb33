#pragma once
// The button every rewarded flow uses, as the windows that place it see it: created with the window's callbacks,
// made (non-)interactable by its window, and reachable as the plain button underneath.

#include <functional>

namespace engine {
class Button;
}

namespace game {

class IRewardedAdButton {
public:
    using ClickedCallback = std::function<void()>;
    // watched: the ad was watched to the end; an ad closed early grants nothing.
    using ClosedCallback = std::function<void(bool watched)>;
    using RewardCallback = std::function<void()>;

    virtual ~IRewardedAdButton() = default;
    virtual void Create(ClickedCallback onClicked, ClosedCallback onClosed) = 0;
    virtual void Create(RewardCallback onReceivedReward, ClickedCallback onClicked, ClosedCallback onClosed) = 0;
    // Which Create the button expects: 0 the two-callback form, 1 the three-callback form.
    virtual int GetCreateType() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    virtual engine::Button* GetButton() const = 0;
};

}  // namespace game
