/*
 * Fills a pooled floating text for one use: the return timer, the icon for the kind of loot, and
 * the amount with its colour. A missing timer, icon or text component is skipped without stopping
 * the rest.
 */
#include "game/economy/LootCollectedText.h"

#include "engine/content/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/economy/DestroyTimer.h"
#include "game/shared/NumberFormat.h"

namespace game {

void LootCollectedText::Describe(engine::Fields<LootCollectedText>& f) {
    f("m_text", &LootCollectedText::m_text)("m_icon", &LootCollectedText::m_icon)
     ("m_iconMaterialsByType", &LootCollectedText::m_iconMaterialsByType);
}

std::string LootCollectedText::TextFor(LootType type, int amount) {
    std::string text = FormatIdleGameGold(amount, true);
    // Zero counts as a gain and gets the plus too; a negative amount is left as the formatter
    // wrote it.
    if (amount >= 0) text.insert(text.begin(), '+');
    if (type == LootType::Invalid) text += " EXP";
    return text;
}

void LootCollectedText::Show(ObjectHandle handle, LootType type, int amount, const engine::Color& color) {
    if (DestroyTimer* timer = GetComponent<DestroyTimer>()) timer->StartTimer(std::move(handle));
    if (engine::MeshRenderer* icon = m_icon.Get()) {
        const int index = Index(type);
        const bool realKind = index >= 0 && index < kLootTypeCount;
        // Set on each use, since the previous one may have hidden the icon for experience.
        icon->SetEnabled(realKind);
        // The material list can be shorter than the number of kinds, so its size is checked before
        // indexing.
        if (realKind && index < static_cast<int>(m_iconMaterialsByType.size()) && m_iconMaterialsByType[index]) {
            icon->m_material = m_iconMaterialsByType[index];
        }
    }
    if (engine::TextRenderer* text = m_text.Get()) {
        text->m_text = TextFor(type, amount);
        text->m_color = color;
    }
}

}  // namespace game
