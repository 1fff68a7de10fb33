/*
 * Ties the type names used in content files to the C++ classes of the game flow.
 */
#include "game/flow/FlowContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/flow/AppIdHandler.h"
#include "game/flow/BootUp.h"
#include "game/flow/CheckForNewWorldUnlock.h"
#include "game/flow/ConsentGate.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/PlayerLevelEnabler.h"
#include "game/flow/PlayerSpawnPoint.h"
#include "game/flow/ScenePrefabBase.h"
#include "game/flow/ScenePrefabManager.h"
#include "game/flow/SwitchLevelTrigger.h"

namespace game {

// Must run before content that uses these names is instantiated. The strings are what templates
// write as "type", so renaming one means changing the templates too, while a class can be renamed
// freely as long as its string stays.
void RegisterFlowContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    components.Register<BootUp>("BootUp");
    components.Register<GameManager>("GameManager");
    components.Register<AppIdHandler>("AppIdHandler");
    components.Register<ScenePrefabManager>("ScenePrefabManager");
    components.Register<ScenePrefabBase>("ScenePrefabBase");
    components.Register<LevelManager>("LevelManager");
    components.Register<SwitchLevelTrigger>("SwitchLevelTrigger");
    components.Register<PlayerLevelEnabler>("PlayerLevelEnabler");
    components.Register<CheckForNewWorldUnlock>("CheckForNewWorldUnlock");
    components.Register<PlayerSpawnPoint>("PlayerSpawnPoint");
    components.Register<LoadingPanel>("LoadingPanel");
    components.Register<ConsentGate>("ConsentGate");
    // Goes to the library and not to the component registry, because tuning is an asset of its
    // own, named by "data" rather than attached to an object by "type".
    content.RegisterDataType<GameManagerData>("GameManagerData");
}

}  // namespace game
