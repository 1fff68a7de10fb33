#pragma once
// The HUD's farm panel: shown exactly while the player is in a farm mini-game, its image filled with how much of
// what hung there has come down.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace game {

class UIFarmDisplay final : public engine::Component {
public:
    static void Describe(engine::Fields<UIFarmDisplay>& f);
    engine::Ref<engine::GameObject> m_panel;   // shown during a mini-game
    engine::Ref<engine::Image> m_fill;         // filled with the mini-game's progress

    void Update() override;

private:
    bool m_shown = true;   // so the first frame hides the panel
    float m_filled = -1;
};

}  // namespace game
