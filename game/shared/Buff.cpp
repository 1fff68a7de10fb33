/*
 * Names the fields of a buff and of its data for content loading; the BuffData table is built
 * once, on first use.
 */
#include "game/shared/Buff.h"

#include "game/shared/BuffDataCodec.h"

namespace game {

const engine::FieldTable& BuffDataFields() {
    static const engine::FieldTable table = [] {
        engine::FieldTable t;
        engine::Fields<BuffData> f(t);
        f("value", &BuffData::value)("timeLeft", &BuffData::timeLeft);
        return t;
    }();
    return table;
}

void Buff::Describe(engine::Fields<Buff>& f) { f("type", &Buff::type)("data", &Buff::data); }

}  // namespace game
