/*
 * Ties the names of the three debug components to their classes, so that the registry knows them
 * under their own class names.
 */
#include "ui/debug/DebugContent.h"

#include "engine/content/ComponentRegistry.h"
#include "ui/debug/CheatMenu.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/FrameTimeGraph.h"

namespace game {

void RegisterDebugComponents(engine::ComponentRegistry& registry) {
    registry.Register<DebugOverlay>("DebugOverlay");
    registry.Register<FrameTimeGraph>("FrameTimeGraph");
    registry.Register<CheatMenu>("CheatMenu");
}

}  // namespace game
