#pragma once
// Designer values of the save record's BuffData ({"value": ..., "timeLeft": ...}); the record belongs to the save
// module, so its field table is given here rather than as a member.

#include "engine/content/Fields.h"
#include "save/SaveData.h"

namespace game {
const engine::FieldTable& BuffDataFields();
}

template <> struct engine::Codec<game::BuffData> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, game::BuffData& v, DecodeContext& c) {
        if (!j.is_object()) c.Fail("expected an object");
        game::BuffDataFields().DecodeObject(j, &v, c);
    }
    static Json Encode(const game::BuffData& v) { return game::BuffDataFields().EncodeObject(&v); }
};
