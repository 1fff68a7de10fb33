/*
 * Owns the game objects and drives the life of their components: activation, starts, hook walks,
 * routines and destruction. Activation awakens a component, enables it and queues its start;
 * RunStarts then starts it and enters it in the hook lists that RunHook walks. Destroy only queues
 * an id, which EndFrame works off, while DestroyImmediate tears the tree down at once. Hooks may
 * call back into the world in the middle of these steps. For that reason the queues hold ids and
 * are swapped out before processing, and a removal from a hook list leaves a hole instead of
 * shifting entries.
 */
#include "engine/scene/World.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <initializer_list>
#include <cassert>

namespace engine {
namespace {
// The world constructed last. A world clears it on destruction only if it still points to that
// world.
World* s_current = nullptr;

// Visits `root` and then each child as its parent listed it when visited (a child moved away meanwhile is still
// visited). `walk` holds those lists: the tail appended here is cut off again before returning.
template <class F> void ForEachInTree(GameObject& root, std::vector<Transform*>& walk, F&& f) {
    f(root);
    const std::vector<Transform*>& children = root.GetTransform().Children();
    // Positions, not iterators: deeper calls and trees destroyed from within f append to the same
    // vector and may reallocate it. Each call cuts the vector back to its own begin, so the
    // caller's range stays intact.
    const size_t begin = walk.size();
    walk.insert(walk.end(), children.begin(), children.end());
    const size_t end = walk.size();
    for (size_t i = begin; i < end; ++i) ForEachInTree(walk[i]->GetGameObject(), walk, f);
    walk.resize(begin);
}
}  // namespace

World::World(Time& time) : m_time(time) { s_current = this; }

World::~World() {
    // Routines go first, while the objects and components their frames may refer to still exist.
    for (RoutineEntry& entry : m_routines) {
        if (entry.handle) entry.handle.destroy();
    }
    m_routines.clear();
    for (int scene = static_cast<int>(m_roots.size()) - 1; scene >= 0; --scene) {
        while (!m_roots[scene].empty()) DestroyTree(m_roots[scene].back()->GetGameObject());
    }
    if (s_current == this) s_current = nullptr;
}

World& World::Current() {
    assert(s_current && "no world exists");
    return *s_current;
}

World* World::CurrentOrNull() { return s_current; }

// ---------------------------------------------------------------- creation and destruction

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    // A child always shares its parent's scene; only a root goes into the active scene.
    const int scene = parent ? parent->GetGameObject().SceneHandle() : m_activeScene;
    auto owned = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject& object = *owned;
    m_table.Add(object);
    // The index the object is about to get in m_objects. DestroyTree uses it to remove the object
    // without a search, so it must follow each move within the vector.
    object.m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(owned));
    if (parent) {
        object.m_transform.m_parent = parent;
        parent->m_children.push_back(&object.m_transform);
        // The flag is only copied here. No hooks run until the object is activated.
        object.m_activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
    } else {
        m_roots[scene].push_back(&object.m_transform);
    }
    return object;
}

// Wires the component up without calling Awake; that is left to Activate or to a later change of
// the active state. The owner, type and hook mask must be set before a hook can run, as the steps
// that follow read them.
Component& World::AttachComponent(GameObject& object, const ComponentType& type) {
    std::unique_ptr<Component> component = type.create();
    component->m_gameObject = &object;
    component->m_type = &type;
    component->m_hookMask = type.hookMask;
    m_table.Add(*component);
    object.m_components.push_back(std::move(component));
    ++m_componentsVersion;
    return *object.m_components.back();
}

// No list a frame fills can hold more than every live object and component, so each keeps room for them all:
// enabling, starting, activating, moving and destroying in play then never grow one. The room grows, doubling,
// only after frames that created content, and only at the frame's end, when no list is being walked.
void World::KeepListRoom() {
    const size_t live = m_table.LiveCount();
    if (live <= m_listRoom) return;
    // With room for 64, 100 live entries raise it to 128, while 200 raise it straight to 200.
    m_listRoom = std::max(live, m_listRoom * 2);
    for (HookList& list : m_hooks) {
        list.items.reserve(m_listRoom);
        list.joining.reserve(m_listRoom);
    }
    for (std::vector<ObjectId>* ids : {&m_pendingStart, &m_starting, &m_destroyQueue, &m_componentDestroyQueue,
                                       &m_destroying, &m_componentsDestroying, &m_moved, &m_movedTaken}) {
        ids->reserve(m_listRoom);
    }
    m_treeWalk.reserve(m_listRoom);
    m_doomed.reserve(m_listRoom);
    if (m_activationLists.empty()) m_activationLists.emplace_back();
    m_activationLists.front().reserve(m_listRoom);
}

// Awakens and enables a tree from the top down. A disabled component is awakened too, but not
// enabled.
void World::Activate(GameObject& root) {
    if (!root.m_activeInHierarchy) return;
    // Indexed with the size read each turn, because Awake or OnEnable may add components to this
    // object.
    for (size_t i = 0; i < root.m_components.size(); ++i) {
        Component& c = *root.m_components[i];
        if (!c.m_awake) Awaken(c);
        // Awake may have disabled the component, deactivated the object or asked for destruction,
        // so the conditions are read after it.
        if (c.m_enabled && !c.m_live && root.m_activeInHierarchy && !c.m_destroyRequested) Enable(c);
    }
    // A copy, since hooks of the children may reparent objects and change the original list during
    // the loop.
    const std::vector<Transform*> children = root.m_transform.Children();
    for (Transform* child : children) Activate(child->GetGameObject());
}

// Marks and queues; the object stays usable until the queue is flushed. The flag keeps a second
// request from queueing it twice.
void World::Destroy(GameObject& object) {
    if (object.m_destroyRequested) return;
    object.m_destroyRequested = true;
    m_destroyQueue.push_back(object.Id());
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) return Destroy(object);
    // At game time 10 a delay of 2.5 stores 12.5. The object is not marked as destroyed until
    // EndFrame finds that time reached.
    m_timedDestroy.push_back({object.Id(), m_time.GameTime() + delaySeconds});
}

void World::Destroy(Component& component) {
    if (component.m_destroyRequested) return;
    component.m_destroyRequested = true;
    m_componentDestroyQueue.push_back(component.Id());
}

void World::DestroyImmediate(GameObject& object) { DestroyTree(object); }

void World::DestroyTree(GameObject& root) {
    // A full pass of its own: the components of the whole tree are disabled and their routines
    // stopped before the first OnDestroy runs.
    ForEachInTree(root, m_treeWalk, [&](GameObject& o) {
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            Disable(*o.m_components[i]);
            StopRoutines(*o.m_components[i]);
        }
    });
    ForEachInTree(root, m_treeWalk, [&](GameObject& o) {
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            // A component that was never awakened gets no OnDestroy.
            if (c.m_awake) {
                c.m_awake = false;   // OnDestroy once
                c.OnDestroy();
            }
        }
    });
    // Unlinked only after the hooks, so OnDestroy still sees the parent. Siblings needs m_parent,
    // which is therefore cleared last.
    auto& siblings = root.m_transform.Siblings();
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root.m_transform));
    root.m_transform.m_parent = nullptr;

    const size_t first = m_doomed.size();   // a component's destructor may destroy another tree
    ForEachInTree(root, m_treeWalk, [&](GameObject& o) { m_doomed.push_back(&o); });
    const size_t last = m_doomed.size();
    for (size_t i = first; i < last; ++i) {
        for (auto& c : m_doomed[i]->m_components) {
            // The hook lists hold raw pointers, and an OnDestroy above may have enabled a
            // component again, so each one is taken out once more before its memory goes.
            RemoveFromHooks(*c);
            m_table.Remove(*c);
        }
        // The ids of the whole tree leave the table before the first destructor runs, so a lookup
        // from a destructor cannot reach a half-destroyed tree.
        m_table.Remove(*m_doomed[i]);
    }
    // Children first, so no transform outlives the tree it hangs in.
    for (size_t i = last; i-- > first;) {
        const size_t index = m_doomed[i]->m_worldIndex;
        std::unique_ptr<GameObject> owned = std::move(m_objects[index]);
        // The last object fills the gap: of five objects, removing index 1 moves the one at 4 to 1
        // and updates its m_worldIndex. The order of m_objects is thus not the order of creation.
        if (index + 1 != m_objects.size()) {
            m_objects[index] = std::move(m_objects.back());
            m_objects[index]->m_worldIndex = index;
        }
        m_objects.pop_back();
        // The children were freed in earlier turns, so these pointers are already dead. The object
        // itself is freed at the end of the turn, when m_objects is consistent again.
        owned->m_transform.m_children.clear();
    }
    m_doomed.resize(first);
}

// Takes the steps of DestroyTree in the same order for one component: disable, stop routines,
// OnDestroy, then leave the lists.
void World::DestroyComponentNow(Component& c) {
    Disable(c);
    StopRoutines(c);
    if (c.m_awake) {
        c.m_awake = false;
        c.OnDestroy();
    }
    RemoveFromHooks(c);
    m_table.Remove(c);
    auto& list = c.m_gameObject->m_components;
    // Frees the component, so c must not be used below this line. The other components keep their
    // order.
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }));
    ++m_componentsVersion;
}

void World::EndFrame() {
    const double now = m_time.GameTime();
    for (size_t i = 0; i < m_timedDestroy.size();) {
        if (m_timedDestroy[i].at <= now) {
            if (auto* object = dynamic_cast<GameObject*>(Find(m_timedDestroy[i].object))) Destroy(*object);
            // The last entry takes this place and i stays put, so the moved entry is checked in
            // the next turn.
            m_timedDestroy[i] = m_timedDestroy.back();
            m_timedDestroy.pop_back();
        } else {
            ++i;
        }
    }
    FlushDestroyQueue();
    KeepListRoom();
}

void World::FlushDestroyQueue() {
    // OnDestroy may ask for more destruction: keep going until nothing is queued.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        // Hooks queue new requests in the emptied list while this one is walked. The swap also
        // keeps the capacity of both vectors.
        m_componentsDestroying.swap(m_componentDestroyQueue);
        for (ObjectId id : m_componentsDestroying) {
            // Looked up by id, because an earlier entry's hooks may already have destroyed this
            // one; the lookup then finds nothing and the entry is passed over.
            if (auto* c = dynamic_cast<Component*>(Find(id))) DestroyComponentNow(*c);
        }
        m_componentsDestroying.clear();
        m_destroying.swap(m_destroyQueue);
        for (ObjectId id : m_destroying) {
            if (auto* o = dynamic_cast<GameObject*>(Find(id))) DestroyTree(*o);
        }
        m_destroying.clear();
    }
}

// ---------------------------------------------------------------- scenes

int World::LoadScene(std::string name) {
    // Destroys the active scene at once, without waiting for the end of the frame. Roots in other
    // scenes, such as the persistent one, stay.
    const int previous = m_activeScene;
    while (!m_roots[previous].empty()) DestroyTree(m_roots[previous].back()->GetGameObject());
    m_sceneNames.push_back(std::move(name));
    m_roots.emplace_back();
    // Scene handles are indices into m_roots. An emptied scene keeps its slot, so handles are not
    // reused.
    m_activeScene = static_cast<int>(m_roots.size()) - 1;
    OnActiveSceneChanged(previous, m_activeScene);
    return m_activeScene;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even when a child is passed in, since a child cannot be in another
    // scene than its root.
    Transform& root = *object.m_transform.Root();
    GameObject& rootObject = root.GetGameObject();
    if (rootObject.SceneHandle() == kPersistentScene) return;
    // The old list must be looked up before MoveToScene, while the handle still names the old
    // scene.
    auto& roots = m_roots[rootObject.SceneHandle()];
    roots.erase(std::find(roots.begin(), roots.end(), &root));
    m_roots[kPersistentScene].push_back(&root);
    rootObject.MoveToScene(kPersistentScene);
}

std::vector<Transform*>& World::RootsOf(int scene) { return m_roots.at(scene); }

// ---------------------------------------------------------------- lookups

GameObject* World::FindWithTag(Tag tag) const {
    for (const auto& object : m_objects) {
        if (object->m_tag == tag && object->m_activeInHierarchy) return object.get();
    }
    return nullptr;
}

// Appends to out without clearing it, so results of several calls can be gathered.
void World::FindAllWithTag(Tag tag, std::vector<GameObject*>& out) const {
    for (const auto& object : m_objects) {
        if (object->m_tag == tag && object->m_activeInHierarchy) out.push_back(object.get());
    }
}

GameObject* World::FindByName(std::string_view name) const {
    for (const auto& object : m_objects) {
        if (object->m_name == name && object->m_activeInHierarchy) return object.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- hooks

void World::Awaken(Component& c) {
    c.m_awake = true;
    c.Awake();
}

void World::Enable(Component& c) {
    // Set before OnEnable, so a hook that disables the component finds it live and Disable takes
    // effect.
    c.m_live = true;
    c.OnEnable();
    if (!c.m_live) return;   // OnEnable turned it off again
    // A component that has started goes straight back to its hooks; otherwise it waits for
    // RunStarts. m_startQueued keeps repeated toggling from queueing it twice.
    if (c.m_started) {
        AddToHooks(c);
    } else if (!c.m_startQueued) {
        c.m_startQueued = true;
        m_pendingStart.push_back(c.Id());
    }
}

void World::Disable(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    // Leaves the hook lists before OnDisable, so a walk in progress no longer reaches the
    // component.
    RemoveFromHooks(c);
    c.OnDisable();
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    c.m_enabled = enabled;
    // On an inactive object only the wish is stored; ApplyActive or Activate reads m_enabled
    // later.
    if (!c.m_gameObject->m_activeInHierarchy) return;
    if (enabled) {
        if (!c.m_awake) Awaken(c);
        if (!c.m_live) Enable(c);
    } else {
        Disable(c);
    }
}

// wasActive must be read before the change. An active object moved below an inactive parent has
// wasActive true and now false, so its subtree is deactivated; with equal values nothing runs.
void World::OnHierarchyActiveChanged(GameObject& root, bool wasActive) {
    Transform* parent = root.m_transform.Parent();
    const bool now = root.m_activeSelf && (!parent || parent->GetGameObject().m_activeInHierarchy);
    if (now != wasActive) ApplyActive(root, now);
}

// The whole affected subtree takes its new state first, so a parent's OnEnable already sees its children active.
void World::ApplyActive(GameObject& root, bool active) {
    // Hooks may change activation again, so each nesting level has its own list; the lists are kept, so
    // activating and deactivating allocates nothing once they have grown.
    if (m_activationDepth == m_activationLists.size()) m_activationLists.emplace_back();
    std::vector<GameObject*>& changed = m_activationLists[m_activationDepth++];
    // Gives the nesting level back on every way out, also when a hook throws.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{m_activationDepth};
    changed.clear();
    MarkActive(root, active, changed);
    for (GameObject* o : changed) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (active) {
                if (!o->m_activeInHierarchy) break;   // an earlier hook deactivated it again
                if (!c.m_awake) Awaken(c);
                if (c.m_enabled && !c.m_live && o->m_activeInHierarchy) Enable(c);
            } else {
                Disable(c);
                StopRoutines(c);   // a deactivated object's routines end, even those of a disabled component
            }
        }
    }
}

// Changes flags and collects objects, parents before children, without running a hook. It does not
// go below a child that is switched off itself, as that subtree stays inactive either way.
void World::MarkActive(GameObject& o, bool active, std::vector<GameObject*>& changed) {
    o.m_activeInHierarchy = active;
    changed.push_back(&o);
    for (Transform* t : o.m_transform.Children()) {
        GameObject& child = t->GetGameObject();
        if (child.m_activeSelf && child.m_activeInHierarchy != active) MarkActive(child, active, changed);
    }
}

// A component waiting in `joining` has hook index kJoining until the walk ends.
constexpr int32_t kJoining = -2;

// Enters the component in the list of each slot set in its mask: 0b101 means slots 0 and 2. An
// index other than -1 means it is already there. Only a list being walked makes it wait, so a
// component enabled during Update can enter the LateUpdate list directly.
void World::AddToHooks(Component& c) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!(c.m_hookMask & (1u << slot)) || c.m_hookIndex[slot] != -1) continue;
        HookList& list = m_hooks[slot];
        if (list.walking) {
            c.m_hookIndex[slot] = kJoining;
            list.joining.push_back(&c);
        } else {
            c.m_hookIndex[slot] = static_cast<int32_t>(list.items.size());
            list.items.push_back(&c);
        }
    }
}

void World::RemoveFromHooks(Component& c) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        HookList& list = m_hooks[slot];
        if (c.m_hookIndex[slot] == kJoining) {
            std::erase(list.joining, &c);
        } else if (c.m_hookIndex[slot] >= 0) {
            // Nulling the entry keeps the other indices valid and lets a walk in progress go on;
            // Compact closes the gap later.
            list.items[c.m_hookIndex[slot]] = nullptr;
            ++list.holes;
        }
        c.m_hookIndex[slot] = -1;
    }
}

// Closes the holes in place and keeps the order: [A, null, C] becomes [A, C], and C's index goes
// from 2 to 1. It must not run during a walk, as it shifts entries.
void World::Compact(HookList& list, int slot) {
    size_t kept = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->m_hookIndex[slot] = static_cast<int32_t>(kept);
        list.items[kept++] = c;
    }
    list.items.resize(kept);
    list.holes = 0;
}

template <World::HookSlot slot> void World::RunHook() {
    HookList& list = m_hooks[slot];
    if (list.holes > 0) Compact(list, slot);
    // Nothing is added to the list while it is walked (joiners wait in `joining` for the next frame), so the
    // walk may run over the raw array; removals only leave holes.
    list.walking = true;
    Component* const* items = list.items.data();
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c) continue;
        if constexpr (slot == kSlotFixed) {
            c->FixedUpdate();
        } else if constexpr (slot == kSlotUpdate) {
            c->Update();
        } else {
            c->LateUpdate();
        }
    }
    list.walking = false;
    // Joiners get their real index only now. They are cleared from the waiting list right after,
    // so kJoining does not outlast the walk.
    for (Component* c : list.joining) {
        c->m_hookIndex[slot] = static_cast<int32_t>(list.items.size());
        list.items.push_back(c);
    }
    list.joining.clear();
    if (list.holes > 0) Compact(list, slot);
}

// The template is defined in this source file, so the three slots are instantiated here for
// callers elsewhere to link against.
template void World::RunHook<World::kSlotFixed>();
template void World::RunHook<World::kSlotUpdate>();
template void World::RunHook<World::kSlotLate>();

void World::RunStarts() {
    while (!m_pendingStart.empty()) {
        // Starts may enable more components; they queue in the emptied list for the next round.
        m_starting.swap(m_pendingStart);
        for (ObjectId id : m_starting) {
            // Enable queues only component ids, so a static_cast is enough.
            auto* c = static_cast<Component*>(Find(id));
            if (!c) continue;
            // Cleared before the checks: a component disabled while waiting is skipped here, and
            // its next Enable can queue it again.
            c->m_startQueued = false;
            if (!c->m_live || c->m_started) continue;
            // Set before Start, so a component switched off and on within Start goes to its hooks
            // and is not queued again.
            c->m_started = true;
            c->Start();
            if (c->m_live) AddToHooks(*c);
        }
        m_starting.clear();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Takes over the coroutine handle; from here each path either destroys it or stores it in
    // m_routines.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner.m_gameObject->m_activeInHierarchy) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive!", owner.m_gameObject->Name());
        handle.destroy();
        return {};
    }
    const uint64_t id = ++m_nextRoutineId;
    m_routines.push_back({id, owner.Id(), handle});
    // The first run goes up to the first co_await at once, like a plain call.
    RoutineEntry& entry = m_routines.back();
    // An empty handle comes back when the routine already finished or was stopped in this first
    // run.
    if (StepRoutine(entry)) return {id};
    return {};
}

// Resumes the deepest awaited child, since the outer routines are suspended until it finishes.
// Returns false once the whole routine has ended.
bool World::StepRoutine(RoutineEntry& entry) {
    // Kept as a copy, because resuming may grow m_routines and leave the entry reference dangling.
    const uint64_t id = entry.id;
    Routine::Handle innermost = entry.handle;
    while (innermost.promise().child) innermost = innermost.promise().child;
    m_steppingRoutine = id;
    innermost.resume();
    m_steppingRoutine = 0;
    // The routine may have started others: find this entry again.
    auto it = std::find_if(m_routines.begin(), m_routines.end(), [&](const RoutineEntry& e) { return e.id == id; });
    RoutineEntry& self = *it;
    if (self.handle.done() || self.stopped) {
        if (self.handle.done() && self.handle.promise().error) {
            try {
                std::rethrow_exception(self.handle.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine failed: {}", e.what());
            } catch (...) {
                Log::Error("Routine failed");
            }
        }
        self.handle.destroy();
        self.handle = {};
        // The entry stays in the vector, marked as stopped, until RunRoutines erases it. This
        // keeps the indices of a pass in progress valid.
        self.stopped = true;
        return false;
    }
    return true;
}

bool World::WaitIsOver(const RoutineWait& wait) const {
    // A wait recorded in frame 10 can end in frame 11 at the earliest, even if its time has
    // already passed.
    if (m_time.FrameCount() <= wait.frame) return false;
    switch (wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return m_time.GameTime() >= wait.until;
    case WaitKind::RealTime: return m_time.RealtimeSinceStartup() >= wait.until;
    // A wait without a predicate counts as over.
    case WaitKind::Until: return !wait.predicate || wait.predicate();
    }
    return true;
}

void World::RunRoutines() {
    // Fixed before the loop: a routine started during the pass has already made its first run and
    // waits for the next pass.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_routines[i].stopped) continue;
        Routine::Handle innermost = m_routines[i].handle;
        while (innermost.promise().child) innermost = innermost.promise().child;
        if (!WaitIsOver(innermost.promise().wait)) continue;
        StepRoutine(m_routines[i]);
    }
    std::erase_if(m_routines, [](const RoutineEntry& e) { return e.stopped; });
}

void World::StopEntry(RoutineEntry& entry) {
    // Guards against destroying the coroutine twice.
    if (entry.stopped) return;
    entry.stopped = true;
    // A routine that stops itself is still running: StepRoutine destroys it once it has suspended.
    if (entry.id != m_steppingRoutine) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void World::StopRoutine(RoutineHandle handle) {
    for (RoutineEntry& entry : m_routines) {
        if (entry.id == handle.id) StopEntry(entry);
    }
}

void World::StopRoutines(const Component& owner) {
    for (RoutineEntry& entry : m_routines) {
        if (entry.owner == owner.Id()) StopEntry(entry);
    }
}

// Skips stopped entries, which may remain in the vector until the end of the next pass.
size_t World::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const RoutineEntry& e) { return !e.stopped; }));
}

}  // namespace engine
