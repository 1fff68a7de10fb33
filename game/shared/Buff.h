#pragma once
// A buff grant: its type and its data. BuffData is the save record's own record (value, timeLeft): on a pick-up
// template or in a boost list timeLeft is the duration a grant gives, in an active slot the time remaining.
// Files that describe a BuffData field include BuffDataCodec.h.

#include "engine/content/FieldsFwd.h"
#include "game/shared/BuffType.h"
#include "save/SaveData.h"

namespace game {

struct Buff {
    static void Describe(engine::Fields<Buff>& f);
    BuffType type = BuffType::MovementSpeed;
    BuffData data;
};

}  // namespace game
