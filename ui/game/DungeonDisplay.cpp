/*
 * Refresh runs at the start and on each update, but formats only when the count differs from the
 * one last written; Link tries the format while the content loads.
 */
#include "ui/game/DungeonDisplay.h"

#include "engine/content/Fields.h"
#include "engine/content/DecodeContext.h"
#include "engine/render/TextRenderer.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

namespace game {

void DungeonDisplay::Describe(engine::Fields<DungeonDisplay>& f) {
    f("m_textWorldSpaceDungeonIndex", &DungeonDisplay::m_textWorldSpaceDungeonIndex)
     ("m_dungeonIndexFormatString", &DungeonDisplay::m_dungeonIndexFormatString);
}

void DungeonDisplay::Refresh() {
    const SaveData* record = GameManager::SaveRecord();
    engine::TextRenderer* text = m_textWorldSpaceDungeonIndex.Get();
    const int count = record ? record->m_dungeonLevelCount : 0;
    // The shown count starts at -1, so a count of 0 is still written once. Without a text
    // component nothing is stored, and the number is written when one is there.
    if (!text || count == m_shownCount) return;
    m_shownCount = count;
    text->m_text = fmt::format(fmt::runtime(m_dungeonIndexFormatString), count + 1);
}

// Content is trusted only once it is checked: a format that would throw at run time fails the load instead.
void DungeonDisplay::Link(engine::DecodeContext& context) {
    // Surplus arguments are ignored by fmt, so a format without a placeholder passes, while {1}
    // throws.
    try {
        (void)fmt::format(fmt::runtime(m_dungeonIndexFormatString), 1);
    } catch (const fmt::format_error&) {
        engine::DecodeContext::Scope scope(context, "m_dungeonIndexFormatString");
        context.Fail("a format with at most one {0} for the arena number");
    }
}

}  // namespace game
