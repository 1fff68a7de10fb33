#pragma once
// An NPC zone: walking in opens the NPC window of its template (the loot converter, a loot miner's window, the
// player upgrade window) or the game's skin selection, and walking out closes it. With a camera target the
// level camera looks at the NPC while the window is open, and the player stands still facing along the line from
// the zone to the target; closing the window by any means gives both back. The zone keeps no saved state.
//
// Which window it is comes from the window component of the template (INpcWindow); a template whose window is of
// no known kind opens nothing.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/economy/LootConverterParam.h"
#include "game/shared/NpcWindowType.h"
#include "ui/game/UINpcLootMinerParam.h"

namespace engine {
class Template;
struct DecodeContext;
}  // namespace engine

namespace game {

class CharacterTransform;
class UIElement;
class UIWindow;

class NpcWindowTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<NpcWindowTrigger>& f);
    engine::AssetRef<engine::Template> m_windowPrefab;     // an INpcWindow template; unused for the skin selection
    LootConverterParam m_lootConverterParam;               // copied into the converter window
    UINpcLootMinerParam m_lootMinerParam;                  // handed to the miner window
    engine::Ref<engine::GameObject> m_cameraTarget;        // optional: where the camera looks while open
    float m_cameraSmoothTime = 0.3f;                       // seconds

    // A converter zone whose batch is not above zero is a content error.
    void Link(engine::DecodeContext& context);

    // The kind of window a template opens: that of the INpcWindow on its root, else None.
    static NpcWindowType WindowTypeOf(const engine::Template* windowTemplate);

    NpcWindowType WindowType() const { return m_windowType; }
    UIWindow* Window() const;
    bool IsCameraLocked() const { return m_cameraLocked; }
    // Camera back on the player and the player free to move (only with a camera target).
    void ResetCamera();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    UIElement* OpenWindow();
    void LockCamera();

    NpcWindowType m_windowType = NpcWindowType::None;
    engine::Ref<UIWindow> m_window;
    bool m_cameraLocked = false;
    engine::Quaternion m_playerTargetRotation {1.f, 0.f, 0.f, 0.f};
    engine::Ref<CharacterTransform> m_playerTrans;
    engine::Subscription m_startClose;
};

}  // namespace game
