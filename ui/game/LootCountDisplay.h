#pragma once
// One loot counter row of the HUD. A kind without a row yet takes no room: its content hides and the row's
// height drops to 0, so the rows below move up. The row follows the counter's revisions: nothing is done in a
// frame in which its kind did not change.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/LootType.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LootCountDisplay final : public engine::Component {
public:
    static void Describe(engine::Fields<LootCountDisplay>& f);
    LootType m_lootType = LootType::Gold;
    engine::Ref<engine::Text> m_textLootCount;
    engine::Ref<engine::GameObject> m_child;        // the row's content
    engine::Ref<engine::GameObject> m_flyerTarget;   // where loot icons of this kind fly to

    engine::Transform* FlyerTarget() const;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> m_rect;
    float m_startHeight = 0.f;
    int m_shownRevision = -1;
};

}  // namespace game
