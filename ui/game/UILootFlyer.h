#pragma once
// A loot icon that flies from where loot was picked up in the world to its counter on the HUD, and closes
// itself through the window manager once it arrives (or, kept for reuse, only goes inactive).

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "game/shared/LootType.h"
#include "ui/framework/UIElement.h"

namespace engine {
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class UIMoveToTarget;

class UILootFlyer final : public UIElement {
public:
    static void Describe(engine::Fields<UILootFlyer>& f);
    engine::Ref<engine::Image> m_imageIcon;       // the Image on the same object when unset
    engine::Ref<UIMoveToTarget> m_moveToTarget;   // on the same object

    // Starts the flight at a screen point toward the target; the icon shows the sprite when one is given.
    void Launch(engine::Vector2 screenPoint, engine::Transform* target, const engine::AssetRef<engine::Sprite>& icon);
    // On arrival the flyer's object goes inactive instead of closing, to be launched again.
    void KeepForReuse() { m_reused = true; }

    void Awake() override;
    void Update() override;

private:
    bool m_closed = false;
    bool m_reused = false;
};

}  // namespace game
