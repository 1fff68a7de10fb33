/*
 * Makes the developer tools once: LateFrame returns early until the game manager is initialized,
 * then instantiates the template under the manager's transform.
 */
#include "app/tallowmere/DebugToolsStart.h"

#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameManager.h"

namespace game {

void DebugToolsStart::LateFrame() {
    GameManager* manager = GameManager::Instance();
    if (m_done || !manager || !GameManager::IsInitialized()) return;
    // Set before the template is looked up, so missing content is logged once and not every frame.
    m_done = true;
    const auto tools = m_engine.Content().FindTemplate(kTemplate);
    if (!tools) {
        engine::Log::Error("--debug: the content has no {}", kTemplate);
        return;
    }
    engine::Instantiate(*tools, &manager->GetTransform());
    engine::Log::Info("debug tools ready: F3 the overlay, F2 the cheat menu");
}

}  // namespace game
