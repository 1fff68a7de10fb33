#pragma once
// What the character components read of the running game without depending on the game flow above them: the
// tuning values, the save record (stat levels, buff slots), the live level and the interface manager. The game
// sets the sources once at start-up; tests set their own. An unset source, or one that answers none, means the
// piece is absent and the caller skips what needs it.

#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/BuffType.h"
#include "game/shared/CameraScreenShakeParams.h"
#include "game/shared/Stats.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

struct BuffData;
struct SaveData;
class CharacterStatus;
class UIHealthBar;
class UIJoystick;

// The tuning values characters use (the game's tuning data asset).
struct CharacterTuning {
    const std::vector<Stats>* playerStatsByLevel = nullptr;   // row k: every stat at upgrade level k
    float reviveKillRadius = 5;                               // metres
    float reviveInvulnerableDuration = 3;                     // seconds of game time
    float rigidbodyDisableRange = 20;                         // metres (XZ) from the player
    float minionDestroyDisabledResourcesRange = 2;            // metres (XZ)
    float minionDestroyDisabledResourcesDelay = 1;            // seconds of game time
    CameraScreenShakeParams screenShakePlayerTakeDamage;
};

// The live level as characters see it.
struct CharacterLevel {
    engine::GameObject* root = nullptr;     // the level copy; enemies and the player live below it
    engine::GameObject* player = nullptr;
    float killY = -5;                       // metres
    bool playing = true;                    // the level state is Playing
    bool dungeon = false;                   // an arena level (health bars are shown there)
    const std::vector<engine::Ref<engine::Component>>* resources = nullptr;   // IResource components
    const std::vector<engine::Ref<engine::Component>>* enemies = nullptr;     // enemy input components
};

// The offer window of a buff pick-up: it shows the buff and offers a rewarded ad, and once the ad has been
// watched it grants the buff to the player and calls back.
class IBuffOfferWindow {
public:
    virtual ~IBuffOfferWindow() = default;
    virtual bool IsOpenAndEnabled() const = 0;
    virtual void Hide() = 0;
};

// The game's interface manager and its heads-up display.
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
};

class CharacterServices {
public:
    struct Sources {
        std::function<std::optional<CharacterTuning>()> tuning;
        std::function<SaveData*()> saveRecord;
        std::function<std::optional<CharacterLevel>()> level;
        std::function<ICharacterHud*()> hud;
    };

    CharacterServices() = delete;

    // Process-wide; reset with the rest of the process state between tests.
    static void SetSources(Sources sources);

    static std::optional<CharacterTuning> Tuning();
    // The tuning, or the defaults of CharacterTuning while the game has none.
    static CharacterTuning TuningOrDefaults();
    static SaveData* SaveRecord();
    static std::optional<CharacterLevel> Level();
    static ICharacterHud* Hud();
};

}  // namespace game
