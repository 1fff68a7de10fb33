#pragma once
// A sign standing in a level that offers a fixed amount of one loot kind for a rewarded ad. Its panel (kept over
// the sign on screen) opens while the player stands in the sign's volume; a watched ad puts the loot on the
// player's stack, also beyond the carrying capacity.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/LootType.h"

namespace engine {
class Animator;
class Collider;
class Image;
class Text;
struct DecodeContext;
}  // namespace engine

namespace game {

class GameRewardedAdButton;
class TriggerEventForwarder;

class UIWSGetLootRV final : public engine::Component {
public:
    static void Describe(engine::Fields<UIWSGetLootRV>& f);
    LootType m_lootType = LootType::Wood;
    int m_lootCount = 50;
    engine::Ref<engine::Animator> m_animator;   // bool "isOpen"
    engine::Ref<GameRewardedAdButton> m_rvButtonGetLoot;
    engine::Ref<engine::Image> m_lootIcon;
    engine::Ref<engine::Text> m_textLootCount;
    engine::Ref<TriggerEventForwarder> m_trigger;   // the volume the player stands in

    bool IsOpen() const { return m_isOpen; }
    void OnAdClosed(bool watched);

    void Link(engine::DecodeContext& context);
    void Start() override;

private:
    void SetOpen(engine::Collider& other, bool open);

    bool m_isOpen = false;
    engine::Subscription m_enter;
    engine::Subscription m_exit;
};

}  // namespace game
