#include "game/shared/FarmParam.h"

#include "engine/content/Fields.h"

namespace game {

void FarmParam::Describe(engine::Fields<FarmParam>& f) {
    f("maxDistance", &FarmParam::maxDistance)("maxDistanceToIgnoreAngle", &FarmParam::maxDistanceToIgnoreAngle)
     ("maxAngle", &FarmParam::maxAngle)("timeInterval", &FarmParam::timeInterval)
     ("triggerAnimOnlyOnSuccessHit", &FarmParam::triggerAnimOnlyOnSuccessHit)
     ("lootSpawnCount", &FarmParam::lootSpawnCount)("lootValue", &FarmParam::lootValue);
}

}  // namespace game
