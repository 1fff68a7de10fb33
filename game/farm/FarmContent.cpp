/*
 * Binds four farm component classes to the type strings that content uses for them, so changing a
 * string here cuts off content that still has the old one.
 */
#include "game/farm/FarmContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/farm/FarmMiniGameTrigger.h"
#include "game/farm/FarmTile.h"
#include "game/farm/FarmTrigger.h"
#include "game/farm/SwipeDetector.h"

namespace game {

void RegisterFarmContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    components.Register<FarmTrigger>("FarmTrigger");
    components.Register<FarmTile>("FarmTile");
    components.Register<FarmMiniGameTrigger>("FarmMiniGameTrigger");
    components.Register<SwipeDetector>("SwipeDetector");
}

}  // namespace game
