/*
 * Binds the fields of a loot requirement to their content keys and rejects entries with values
 * that cannot work.
 */
#include "game/economy/LootRequirement.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

#include <string>

namespace game {

void LootRequirement::Describe(engine::Fields<LootRequirement>& f) {
    f("type", &LootRequirement::type)("count", &LootRequirement::count)
     ("progressCount", &LootRequirement::progressCount);
}

void LootRequirement::Check(engine::DecodeContext& context) const {
    if (Index(type) < 0 || Index(type) >= kLootTypeCount) {
        context.Fail("a loot requirement needs a real loot kind (Wood, Stone, Gold or GoldBar), not " +
                     std::string(engine::EnumToName(type)));
    }
    if (count <= 0) context.Fail("a loot requirement needs a count above 0, not " + std::to_string(count));
    // count is known to be above 0 here, since Fail throws. Both ends are allowed: with a count of
    // 5, progress 0 and 5 pass and 6 fails.
    if (progressCount < 0 || progressCount > count) {
        context.Fail("a loot requirement's progressCount must lie in [0, count], not " + std::to_string(progressCount));
    }
}

}  // namespace game
