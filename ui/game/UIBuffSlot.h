#pragma once
// One buff slot of the HUD: shown while the player's buff of its type runs, with the buff's icon, the time left and
// a ring that empties with it. A slot whose buff is off takes no room, so the running ones stack up. The ring measures against the longest time left seen since the buff was granted (the
// slot keeps only the time left), so a new grant of a running buff fills it again.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/BuffType.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterStatus;

class UIBuffSlot final : public engine::Component {
public:
    static void Describe(engine::Fields<UIBuffSlot>& f);
    BuffType m_buffType = BuffType::MovementSpeed;
    engine::Ref<engine::GameObject> m_child;      // the slot's content, hidden while the buff is off
    engine::Ref<engine::Image> m_imageIcon;       // given the buff's icon of the tuning data
    engine::Ref<engine::Image> m_imageTimeFill;   // optional, filled with the share of time left
    engine::Ref<engine::Text> m_textTimeLeft;
    std::string m_formatTimeLeft = "{0}";         // {0}: the time left as mm:ss or ss

    void Start() override;
    void Update() override;

private:
    CharacterStatus* PlayerStatus();
    void Show(bool shown);

    engine::Ref<engine::GameObject> m_player;
    engine::Ref<CharacterStatus> m_status;
    engine::Ref<engine::RectTransform> m_rect;
    float m_startHeight = 0.f;
    float m_longestTimeLeft = 0.f;
    int m_shownSeconds = -1;   // the text is written again only when the whole second moves
};

}  // namespace game
