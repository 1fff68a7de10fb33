#include "app/tallowmere/GameContent.h"

#include "core/CoreComponents.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/debug/FrameRateCounter.h"
#include "game/flow/BootUp.h"

namespace game {

void RegisterGameContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    engine::RegisterAudioDataTypes(content);
    engine::RegisterAudioComponents(components);
    engine::RegisterPhysicsComponents(components);
    engine::RegisterNavigationDataTypes(content);
    engine::RegisterNavigationComponents(components);
    engine::RegisterAnimationDataTypes(content);
    engine::RegisterAnimationComponents(components);
    RegisterCoreComponents(components);
    components.Register<BootUp>("BootUp");
    components.Register<FrameRateCounter>("FrameRateCounter");
}

std::filesystem::path ShippedContentFolder() { return TALLOWMERE_CONTENT_DIR; }

}  // namespace game
