/*
 * Mirrors one loot kind of LootCountManager into a HUD row by polling its revision. Start records
 * the row's height and runs a first Update; from then on text, visibility and height are written
 * together whenever the revision differs from the last one shown.
 */
#include "ui/game/LootCountDisplay.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/game/LootCountManager.h"

namespace game {

void LootCountDisplay::Describe(engine::Fields<LootCountDisplay>& f) {
    f("m_lootType", &LootCountDisplay::m_lootType)("m_textLootCount", &LootCountDisplay::m_textLootCount)(
        "m_child", &LootCountDisplay::m_child)("m_flyerTarget", &LootCountDisplay::m_flyerTarget);
}

engine::Transform* LootCountDisplay::FlyerTarget() const {
    engine::GameObject* target = m_flyerTarget.Get();
    return target ? &target->GetTransform() : &const_cast<LootCountDisplay*>(this)->GetTransform();
}

void LootCountDisplay::Start() {
    m_rect = GetComponent<engine::RectTransform>();
    // Read before the first Update, which may set the height to 0; after that the full height
    // could not be recovered from the rect.
    if (engine::RectTransform* rect = m_rect.Get()) m_startHeight = rect->m_sizeDelta.y;
    Update();
}

void LootCountDisplay::Update() {
    const LootCountManager* counts = LootCountManager::Instance();
    // The shown revision starts at -1 while the manager's start at 0 and count up, so the first
    // pass that finds a manager fills the row.
    if (!counts || counts->Revision(m_lootType) == m_shownRevision) return;
    m_shownRevision = counts->Revision(m_lootType);
    if (engine::Text* text = m_textLootCount.Get()) text->SetText(counts->GetLootCountString(m_lootType));
    const bool visible = counts->IsLootCountVisible(m_lootType);
    if (engine::GameObject* child = m_child.Get(); child && child->ActiveSelf() != visible) child->SetActive(visible);
    if (engine::RectTransform* rect = m_rect.Get()) {
        rect->SetSizeDelta({rect->m_sizeDelta.x, visible ? m_startHeight : 0.f});
    }
}

}  // namespace game
