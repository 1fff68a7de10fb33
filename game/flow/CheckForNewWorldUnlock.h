#pragma once
// Watches the world-unlock table once the game is initialised and opens the new-world window for every world
// that becomes unlocked, one window per frame. Worlds unlocked before initialisation open nothing.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

#include <deque>
#include <vector>

namespace game {

class CheckForNewWorldUnlock final : public engine::Component {
public:
    static void Describe(engine::Fields<CheckForNewWorldUnlock>& f);
    engine::AssetRef<engine::Template> m_windowPrefab;   // the new-world window

    bool IsInitialized() const { return m_initialized; }
    size_t PendingWindows() const { return m_eventQueue.size(); }

    void Update() override;

private:
    std::vector<bool> m_worldsUnlocked;
    std::deque<int> m_eventQueue;
    bool m_initialized = false;
};

}  // namespace game
