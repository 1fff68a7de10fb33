#pragma once
// One loot kind a construction needs: how much, and how much has been paid so far. The field table checks each
// entry when content loads: a real loot kind, a count above 0 (a count of 0 would make the progress fraction
// undefined) and progress within [0, count].

#include "engine/content/FieldsFwd.h"
#include "game/shared/LootType.h"

namespace engine {
struct DecodeContext;
}

namespace game {

struct LootRequirement {
    static void Describe(engine::Fields<LootRequirement>& f);
    LootType type = LootType::Wood;
    int count = 1;           // amount needed, > 0
    int progressCount = 0;   // amount paid so far

    // Throws the content error for an entry that cannot work.
    void Check(engine::DecodeContext& context) const;
};

}  // namespace game
