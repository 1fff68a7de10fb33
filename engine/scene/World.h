#pragma once
// The world: every live game object, the scenes they belong to, the per-frame hook lists, routines and the
// end-of-frame destruction queue. One world per engine; World::Current() reaches the running one.
//
// Sections: creation and destruction · scenes · lookups · frame phases (called by the engine) · internals.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/time/Event.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Time;

class World {
public:
    explicit World(Time& time);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    Time& GetTime() const { return m_time; }

    // --- creation and destruction
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Adds a component without running its hooks: the content loader builds a whole tree this way and then
    // calls Activate on its root, so every Awake and OnEnable of the tree has run when Instantiate returns.
    Component& AttachComponent(GameObject& object, const ComponentType& type);
    void Activate(GameObject& root);
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, float delaySeconds);   // game time
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    Object* Find(ObjectId id) const { return m_table.Find(id); }
    size_t ObjectCount() const { return m_objects.size(); }
    // Goes up whenever any object gains or loses a component, so answers about an object's components can be kept.
    uint64_t ComponentsVersion() const { return m_componentsVersion; }

    // --- scenes
    static constexpr int kPersistentScene = 0;   // objects that survive scene changes
    int ActiveScene() const { return m_activeScene; }
    const std::string& ActiveSceneName() const { return m_sceneNames[m_activeScene]; }
    // Destroys every object of the active scene (not the persistent ones), then makes a new scene active and
    // raises OnActiveSceneChanged(previous, next). The caller builds the new scene's content.
    int LoadScene(std::string name);
    void DontDestroyOnLoad(GameObject& object);
    Event<int, int> OnActiveSceneChanged;
    std::vector<Transform*>& RootsOf(int scene);

    // --- lookups
    GameObject* FindWithTag(Tag tag) const;   // first active object with the tag
    void FindAllWithTag(Tag tag, std::vector<GameObject*>& out) const;
    GameObject* FindByName(std::string_view name) const;   // first active root-level or nested object
    template <class T> T* FindObjectOfType() const;

    // --- routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const;

    // --- frame phases
    void RunStarts();
    void RunFixedUpdate() { RunHook<kSlotFixed>(); }
    void RunUpdate() { RunHook<kSlotUpdate>(); }
    void RunRoutines();
    void RunLateUpdate() { RunHook<kSlotLate>(); }
    void EndFrame();   // timed and queued destruction

    // --- moves of watched transforms (Transform::AddMoveWatcher). Each object moved (or whose layer changed)
    // since the last call is passed once, in the order of the first change; destroyed ones are skipped.
    template <class F> void TakeMoved(F&& f);

    // --- internals used by GameObject, Component and Transform
    void OnHierarchyActiveChanged(GameObject& root, bool wasActive);
    void SetComponentEnabled(Component& component, bool enabled);
    void ListMoved(GameObject& object) { m_moved.push_back(object.Id()); }

private:
public:
    enum HookSlot { kSlotFixed, kSlotUpdate, kSlotLate, kSlotCount };

private:
    struct HookList {
        std::vector<Component*> items;
        std::vector<Component*> joining;   // added while the list is walked; appended after the walk
        int holes = 0;
        bool walking = false;
    };
    struct RoutineEntry {
        uint64_t id;
        ObjectId owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct TimedDestroy {
        ObjectId object;
        double at;
    };

    template <HookSlot slot> void RunHook();
    void Compact(HookList& list, int slot);
    void AddToHooks(Component& c);
    void RemoveFromHooks(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Awaken(Component& c);
    void ApplyActive(GameObject& root, bool active);
    void MarkActive(GameObject& object, bool active, std::vector<GameObject*>& changed);
    void DestroyTree(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FlushDestroyQueue();
    bool StepRoutine(RoutineEntry& entry);
    bool WaitIsOver(const RoutineWait& wait) const;
    void StopEntry(RoutineEntry& entry);
    void KeepListRoom();

    Time& m_time;
    ObjectTable m_table;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::string> m_sceneNames{"DontDestroyOnLoad", "Untitled"};
    std::vector<std::vector<Transform*>> m_roots{{}, {}};
    int m_activeScene = 1;
    HookList m_hooks[kSlotCount];
    std::vector<ObjectId> m_pendingStart;
    std::vector<ObjectId> m_starting;   // the batch RunStarts walks; kept so a spawn takes nothing from the heap
    std::vector<RoutineEntry> m_routines;
    uint64_t m_nextRoutineId = 0;
    uint64_t m_steppingRoutine = 0;
    std::vector<ObjectId> m_destroyQueue;
    std::vector<ObjectId> m_componentDestroyQueue;
    // The batches FlushDestroyQueue walks while new requests queue up; kept so destruction takes nothing from the
    // heap once warmed up.
    std::vector<ObjectId> m_destroying;
    std::vector<ObjectId> m_componentsDestroying;
    // Stacks shared by nested tree walks: each walk appends its part and cuts back to where it began.
    std::vector<Transform*> m_treeWalk;
    std::vector<GameObject*> m_doomed;
    std::vector<TimedDestroy> m_timedDestroy;
    std::deque<std::vector<GameObject*>> m_activationLists;   // one per nesting level of ApplyActive
    size_t m_activationDepth = 0;
    std::vector<ObjectId> m_moved;
    std::vector<ObjectId> m_movedTaken;
    uint64_t m_componentsVersion = 0;
    size_t m_listRoom = 0;   // what the lists a frame fills were last reserved to
};

template <class F> void World::TakeMoved(F&& f) {
    m_movedTaken.swap(m_moved);
    for (ObjectId id : m_movedTaken) {
        // Only game objects are listed, and ids are never reused: a hit is the listed object.
        auto* object = static_cast<GameObject*>(m_table.Find(id));
        if (!object) continue;
        object->m_transform.m_moveListed = false;
        f(*object);
    }
    m_movedTaken.clear();
}

template <class T> T* World::FindObjectOfType() const {
    for (const auto& object : m_objects) {
        if (!object->ActiveInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
