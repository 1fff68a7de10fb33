#pragma once
// Announces a world that has just been unlocked: its name and icon. Opening it closes the other windows; its
// close button removes it (each unlock opens a new one).

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UINewWorldUnlocked final : public UIWindow {
public:
    static void Describe(engine::Fields<UINewWorldUnlocked>& f);
    engine::Ref<engine::Text> m_textWorldName;
    engine::Ref<engine::Image> m_worldIcon;
    engine::Ref<engine::Button> m_buttonClose;

    void Create(int worldIndex);
    void OnClickedClose();
    int WorldIndex() const { return m_worldIndex; }

    void Awake() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void ShowWorld(int worldIndex);

    int m_worldIndex = -1;
    engine::Subscription m_closeClicked;
};

}  // namespace game
