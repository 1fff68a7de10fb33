/*
 * Fills a content library with component classes and data types, going through the engine's
 * modules, the game's own ones and last the debug components, and names the folder of the shipped
 * content. RegisterGameContent works only on the library passed in, and ShippedContentFolder reads
 * nothing from it, so neither depends on the other having run.
 */
#include "app/tallowmere/GameContent.h"

#include "ads/AdsContent.h"
#include "audio/GameAudio.h"
#include "core/CoreComponents.h"
#include "engine/animation/Animation.h"
#include "engine/artkit/ArtKitContent.h"
#include "engine/audio/Audio.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/characters/CharactersContent.h"
#include "game/debug/FrameRateCounter.h"
#include "game/economy/EconomyContent.h"
#include "game/farm/FarmContent.h"
#include "game/flow/FlowContent.h"
#include "game/skins/SkinsContent.h"
#include "save/manager/SaveManagerContent.h"
#include "ui/debug/DebugContent.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/game/UIGameComponents.h"

namespace game {

void RegisterGameContent(engine::ContentLibrary& content) {
    // Some functions below take the whole library, others only this registry. It is held by
    // reference, so what is registered through it lands in the library passed in and not in a
    // copy.
    engine::ComponentRegistry& components = content.Components();
    engine::RegisterAudioDataTypes(content);
    engine::RegisterAudioComponents(components);
    engine::RegisterPhysicsComponents(components);
    engine::RegisterNavigationDataTypes(content);
    engine::RegisterNavigationComponents(components);
    engine::RegisterAnimationDataTypes(content);
    engine::RegisterAnimationComponents(components);
    RegisterCoreComponents(components);
    engine::RegisterRenderContent(content);
    engine::RegisterArtKitContent(content);
    engine::RegisterEffectsComponents(components);
    engine::RegisterUIContent(content);
    RegisterUIFrameworkContent(content);
    RegisterUIGameContent(content);
    RegisterGameAudioContent(content);
    RegisterFlowContent(content);
    RegisterCharactersContent(content);
    RegisterEconomyContent(content);
    RegisterFarmContent(content);
    RegisterSkinsContent(content);
    RegisterAdsContent(content);
    RegisterSaveManagerContent(content);
    // The name is passed as text beside the type, so renaming the C++ class leaves the registered
    // name as it was.
    components.Register<FrameRateCounter>("FrameRateCounter");
    RegisterDebugComponents(components);
}

std::filesystem::path ShippedContentFolder() { return TALLOWMERE_CONTENT_DIR; }

}  // namespace game
