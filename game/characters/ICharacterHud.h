#pragma once
// The game's interface manager and its heads-up display as the characters use them: the joystick, the open
// popups, health bars, the get-buff offer and the death window. The interface manager lives above the
// characters; it registers itself here while it exists, so Instance() is its well-known instance seen from below.

#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/BuffType.h"
#include "game/shared/FarmToolType.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

struct BuffData;
class CharacterStatus;
class IBuffOfferWindow;
class UIHealthBar;
class UIJoystick;

class ICharacterHud {
public:
    virtual ~ICharacterHud() = default;
    virtual UIJoystick* Joystick() const = 0;   // null while there is no HUD
    virtual int PopupWindowCount() const = 0;
    // A health bar from the manager's bar template, permanent, not blocking, on the health-bar layer, bound to
    // the character; null when it has none.
    virtual UIHealthBar* AddHealthBar(CharacterStatus& character) = 0;
    // Raised when the interface manager has initialised.
    virtual engine::Event<>& InitEvent() = 0;
    // Opens the get-buff offer for a grant under the rewarded placement; onGranted runs after the buff was
    // granted. Null when an offer window is already open or none can be shown.
    virtual IBuffOfferWindow* OpenGetBuffWindow(BuffType type, const BuffData& grant, const std::string& placement,
                                                std::function<void()> onGranted) = 0;

    // Opens the death window (permanent, not blocking, on layer 4) over the dead player; the window revives the
    // player or takes it home.
    virtual void OpenDeathWindow() = 0;

    // The farm tool bar (not blocking, on the NPC window layer): a fresh bar with one button per tool, closing any
    // open one first; a button puts its tool into the player's hand and closes the bar.
    virtual void ShowToolSelection(const std::vector<FarmToolType>& toolTypes) = 0;
    virtual void CloseToolSelection() = 0;
    virtual bool HasToolSelection() const = 0;

    // The registered interface manager, or null when none exists.
    static ICharacterHud* Instance();

protected:
    static void Register(ICharacterHud& hud);
    static void Unregister(ICharacterHud& hud);   // only if it is the registered one
};

}  // namespace game
