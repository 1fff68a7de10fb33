#include "game/farm/FarmToolCheck.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/DecodeContext.h"
#include "game/flow/GameManagerData.h"

#include <algorithm>
#include <string>

namespace game {

void RequireFarmToolParams(const std::vector<FarmToolType>& tools, engine::DecodeContext& context) {
    static const std::string kTuning = "data/game_manager_data";
    // Assets compile in name order, so the tuning data ("data/...") is ready before any level or template.
    const std::shared_ptr<const GameManagerData> tuning =
        context.library ? context.library->Find<GameManagerData>(kTuning) : nullptr;
    if (!tuning) return;
    for (FarmToolType tool : tools) {
        const bool known = std::any_of(tuning->m_farmToolParams.begin(), tuning->m_farmToolParams.end(),
                                       [tool](const FarmToolParam& p) { return p.toolType == tool; });
        if (!known) context.Fail("tool " + std::string(engine::EnumToName(tool)) + " with a FarmToolParam in " + kTuning);
    }
}

}  // namespace game
