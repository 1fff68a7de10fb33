#pragma once
// Watches the world-unlock table once the game is initialised and opens the new-world window for every world
// that becomes unlocked, one window per frame. Worlds unlocked before initialisation open nothing.
//
// The table is read again only when something it depends on may have changed: a building level paid, the
// player's level, a new level copy, or the save record (loaded, reset or saved, which takes the live buildings'
// levels).

#include "core/IEventListener.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace game {

class CheckForNewWorldUnlock final : public engine::Component, public IEventListener {
public:
    static void Describe(engine::Fields<CheckForNewWorldUnlock>& f);
    engine::AssetRef<engine::Template> m_windowPrefab;   // the new-world window

    bool IsInitialized() const { return m_initialized; }
    size_t PendingWindows() const { return m_eventQueue.size(); }
    // Times the unlock table has been read since initialisation.
    int Checks() const { return m_checks; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnEvent(const BaseEvent& event) override;

private:
    void Check();

    std::vector<bool> m_worldsUnlocked;
    std::deque<int> m_eventQueue;
    bool m_initialized = false;
    bool m_listening = false;
    bool m_changed = false;              // an event since the last check
    uint64_t m_recordGeneration = 0;     // the save record's generation at the last check
    int m_checks = 0;
};

}  // namespace game
