#pragma once
// One world of the level selection: its icon and name, a button that reports the click to the selection, a lock
// shown while the world is locked (the button is off then) and a highlight on the world being played.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UILevelElement final : public engine::Component {
public:
    using ClickedCallback = std::function<void(UILevelElement&)>;

    static void Describe(engine::Fields<UILevelElement>& f);
    engine::Ref<engine::Image> m_imageIcon;
    engine::Ref<engine::Text> m_textName;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::GameObject> m_currentHighlight;
    engine::Ref<engine::GameObject> m_lockObj;

    void Create(int levelIndex, const engine::AssetRef<engine::Sprite>& icon, const std::string& name,
                ClickedCallback onClicked);
    // Refreshes the lock, the button and the highlight of the world being played.
    void Enable(bool unlocked);
    void OnClicked();

    int LevelIndex() const { return m_levelIndex; }
    bool Unlocked() const { return m_unlocked; }

    void Awake() override;

private:
    int m_levelIndex = -1;
    bool m_unlocked = false;
    ClickedCallback m_onClicked;
    engine::Subscription m_clicked;
};

}  // namespace game
