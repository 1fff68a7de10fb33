#include "app/tallowmere/GameContent.h"

#include "core/CoreComponents.h"
#include "game/debug/FrameRateCounter.h"
#include "game/flow/BootUp.h"

namespace game {

void RegisterGameContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    RegisterCoreComponents(components);
    components.Register<BootUp>("BootUp");
    components.Register<FrameRateCounter>("FrameRateCounter");
}

std::filesystem::path ShippedContentFolder() { return TALLOWMERE_CONTENT_DIR; }

}  // namespace game
