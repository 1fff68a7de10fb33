/*
 * Drives a real world through its public calls and checks the order and timing of what comes out.
 * Most tests build objects with Create, step whole frames of 1/60 s with Frames, then compare the
 * hooks that probe components wrote to a shared journal. Taking the journal empties it, so each
 * check sees just what happened since the previous one, and setup noise has to be taken and
 * dropped first. Tests about heap use or destruction call frame phases such as EndFrame directly,
 * so that little else runs between the measurements.
 */
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/testing/Probe.h"
#include "engine/testing/TestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WorldTest : public TestWorld {
protected:
    // std::exchange hands the lines over and leaves an empty journal behind, which is why
    // successive expectations don't repeat earlier hooks.
    std::vector<std::string> TakeJournal() { return std::exchange(ProbeJournal(), {}); }
};

TEST_F(WorldTest, HooksRunInLifecycleOrderAcrossFrames) {
    GameObject& a = Create("a");
    a.AddComponent<ProbeUpdating>();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable"));   // at once, before the first frame

    Frames(1);   // 1/60 s: no physics step yet at 0.02 s
    // Start is held back to the first frame and comes before that frame's Update. It doesn't
    // appear in the later frames, as it runs once.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    Frames(1);   // 2/60 s crosses the first 0.02 s step
    EXPECT_THAT(TakeJournal(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));

    GetWorld().Destroy(a);
    EXPECT_THAT(TakeJournal(), IsEmpty());   // destruction waits for the end of the frame
    Frames(1);
    // The third frame ends at 0.05 s and crosses the 0.04 s step, hence one more FixedUpdate. The
    // doomed object still gets its full frame, and OnDisable comes before OnDestroy.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(GetWorld().ObjectCount(), 0u);
}

TEST_F(WorldTest, InactiveObjectGetsAwakeOnlyWhenFirstActivated) {
    GameObject& parent = Create("parent");
    parent.SetActive(false);
    // The child's own flag stays on; it is inactive just because its parent is. Its component's
    // Awake must therefore wait for the parent, not for a call on the child.
    GameObject& child = Create("child", &parent.GetTransform());
    child.AddComponent<Probe>();
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_THAT(TakeJournal(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("child:Awake", "child:OnEnable"));
    // A second round trip shows that Awake belongs to the first activation alone, while OnEnable
    // and OnDisable follow every change.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("child:OnDisable", "child:OnEnable"));
}

TEST_F(WorldTest, SetActiveCascadesButRespectsChildOwnFlag) {
    GameObject& root = Create("root");
    GameObject& on = Create("on", &root.GetTransform());
    GameObject& off = Create("off", &root.GetTransform());
    on.AddComponent<Probe>();
    off.AddComponent<Probe>();
    // The child now has two reasons to be inactive, its own flag and later its parent. Removing
    // the second must not lift the first, so it stays silent through both switches of the root.
    off.SetActive(false);
    TakeJournal();

    root.SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("on:OnDisable"));
    root.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("on:OnEnable"));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

// Records whether its object's first child is already active when OnEnable runs.
class ChildWatcher : public Component {
public:
    // Reads the child's state from inside the hook, because after SetActive returns the child
    // would be active whatever the order had been. The object needs at least one child before it
    // is enabled.
    void OnEnable() override { childActive = GetTransform().GetChild(0)->GetGameObject().ActiveInHierarchy(); }
    bool childActive = false;
};

TEST_F(WorldTest, ActivationMarksTheWholeSubtreeBeforeAnyHookRuns) {
    GameObject& parent = Create("parent");
    Create("child", &parent.GetTransform());
    parent.SetActive(false);
    // Added while the parent is inactive, so OnEnable first runs inside the SetActive(true) below,
    // with the child still to be activated by that same call.
    auto& watcher = parent.AddComponent<ChildWatcher>();
    parent.SetActive(true);
    EXPECT_TRUE(watcher.childActive);
}

TEST_F(WorldTest, OnlyComponentsOverridingAHookAreCalledForIt) {
    EXPECT_EQ(HookMaskOf<Probe>(), 0);
    EXPECT_EQ(HookMaskOf<ProbeUpdating>(), kHookFixedUpdate | kHookUpdate | kHookLateUpdate);
    for (int i = 0; i < 100; ++i) Create("idle").AddComponent<Probe>();
    Frames(3);
    // Three frames last 0.05 s, enough for the fixed steps at 0.02 s and 0.04 s. The text "Update"
    // also occurs in FixedUpdate and LateUpdate, so one search covers all three hooks.
    for (const std::string& line : TakeJournal()) EXPECT_EQ(line.find("Update"), std::string::npos) << line;
}

TEST_F(WorldTest, DisabledComponentLeavesTheUpdateListAndComesBack) {
    GameObject& a = Create("a");
    auto& probe = a.AddComponent<ProbeUpdating>();
    Frames(1);
    probe.SetEnabled(false);
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    probe.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnEnable", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(WorldTest, ComponentDisabledBeforeStartStartsWhenEnabledAgain) {
    GameObject& a = Create("a");
    auto& probe = a.AddComponent<Probe>();
    // OnEnable has already run, but Start is still owed. Disabling must postpone it without losing
    // it: the frame below passes without a Start, and enabling again brings it.
    probe.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));
    probe.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnEnable", "a:Start"));
}

TEST_F(WorldTest, RefReadsNullAfterDestructionEvenWhenTheSlotIsReused) {
    GameObject& a = Create("a");
    Ref<Probe> probe = &a.AddComponent<Probe>();
    Ref<GameObject> object = &a;
    GetWorld().Destroy(a);
    EXPECT_TRUE(object);   // still alive until the end of the frame
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(probe);
    GameObject& b = Create("b");   // takes the freed slot
    // Both ids share the slot, so a Ref that compared slots alone would now reach b. The rest of
    // the id has to tell them apart.
    EXPECT_EQ(b.Id().slot1, object.Id().slot1);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(WorldTest, DelayedDestroyUsesGameTime) {
    GameObject& a = Create("a");
    Ref<GameObject> ref = &a;
    GetWorld().Destroy(a, 0.5f);
    GetTime().SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(ref) << "paused game time must hold the timer";
    GetTime().SetTimeScale(1);
    // The timer counts scaled time, so the 60 paused frames add nothing. 29 frames give about
    // 0.483 s, short of 0.5 s; two more reach about 0.517 s, which leaves a margin for rounding
    // around frame 30.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildrenWithHooks) {
    GameObject& root = Create("root");
    GameObject& child = Create("child", &root.GetTransform());
    child.AddComponent<Probe>();
    Ref<GameObject> childRef = &child;
    TakeJournal();
    GetWorld().Destroy(root);
    Frames(1);
    EXPECT_FALSE(childRef);
    // Start appears because Destroy only queues the root: the child lives through the frame's
    // phases first and goes at its end.
    EXPECT_THAT(TakeJournal(), ElementsAre("child:Start", "child:OnDisable", "child:OnDestroy"));
}

// Tears another tree down at once from its OnDestroy, in the middle of its own tree's destruction.
class DestroysOtherOnDestroy : public Component {
public:
    // A Ref rather than a pointer, so that if the other tree has already gone OnDestroy reads null
    // and does nothing.
    Ref<GameObject> m_other;
    void OnDestroy() override {
        if (GameObject* other = m_other.Get()) GetWorld().DestroyImmediate(*other);
    }
};

class WorldDestruction : public WorldTest {
protected:
    // A root with `width` children, each with one grandchild: seven objects for a width of 3.
    GameObject& Tree(const std::string& name, int width = 3) {
        // Makes 1 + 2 * width objects, so a width of 4 gives nine.
        GameObject& root = Create(name);
        for (int i = 0; i < width; ++i) {
            GameObject& child = Create(name + "/child", &root.GetTransform());
            Create(name + "/grandchild", &child.GetTransform());
        }
        return root;
    }
};

TEST_F(WorldDestruction, ATreeDestroyedFromAnotherTreesOnDestroyGoesWhole) {
    GameObject& outer = Tree("outer");
    GameObject& inner = Tree("inner", 4);
    Transform& firstChild = *outer.GetTransform().Children().front();
    // The hook sits on the first child, so the nested destruction starts while later parts of the
    // outer tree are still to be handled. The inner tree has nine objects against seven, so its
    // walk can make the stacks shared by both walks grow under the outer one.
    firstChild.GetGameObject().AddComponent<DestroysOtherOnDestroy>().m_other = &inner;
    Ref<GameObject> lastOuterGrandchild = &outer.GetTransform().Children().back()->Children().front()->GetGameObject();

    GetWorld().Destroy(outer);
    GetWorld().EndFrame();
    EXPECT_FALSE(lastOuterGrandchild);   // walked after the nested destruction
    EXPECT_EQ(GetWorld().ObjectCount(), 0u);
}

TEST_F(WorldDestruction, OnceWarmDestroyingTreesTakesNothingFromTheHeap) {
    // The first round grows the lists to what two seven-object trees need; the second repeats the
    // same load. Building and queueing the second pair happens before the count is read, so only
    // EndFrame is measured.
    GetWorld().Destroy(Tree("a"));
    GetWorld().Destroy(Tree("b"));
    GetWorld().EndFrame();
    GetWorld().Destroy(Tree("c"));
    GetWorld().Destroy(Tree("d"));

    const uint64_t before = AllocationCount();
    GetWorld().EndFrame();
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(GetWorld().ObjectCount(), 0u);
}

// Counts in a plain int instead of writing to the journal, whose strings and growth could take
// heap memory inside the measured stretch.
class Ticking final : public Component {
public:
    void Update() override { ++m_ticks; }
    int m_ticks = 0;
};

// Objects made inactive at load, as a pool makes them, and first used in play: their first enabling, start, run,
// deactivation and destruction grow no list of the world once a frame has ended since they were made.
TEST_F(WorldTest, ObjectsMadeAtLoadAreFirstUsedInPlayWithoutTheHeap) {
    constexpr int kPooled = 64;
    std::vector<GameObject*> pooled;
    for (int i = 0; i < kPooled; ++i) {
        GameObject& object = Create("pooled");
        // Switched off before the component is added, so Awake and OnEnable are left for the
        // measured stretch.
        object.SetActive(false);
        object.AddComponent<Ticking>();
        pooled.push_back(&object);
    }
    // Lets the world reserve room for the 64 new objects. Without it, the lists filled by
    // enabling, starting and destroying them could grow during the measurement.
    GetWorld().EndFrame();

    const uint64_t before = AllocationCount();
    for (GameObject* object : pooled) object->SetActive(true);
    GetWorld().RunStarts();
    GetWorld().RunUpdate();
    for (GameObject* object : pooled) object->SetActive(false);
    for (GameObject* object : pooled) GetWorld().Destroy(*object);
    GetWorld().EndFrame();
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(GetWorld().ObjectCount(), 0u);
}

TEST_F(WorldTest, LookupsFindByTagNameAndComponent) {
    const Tag player = Tag::Of("Player");
    GameObject& root = Create("root");
    GameObject& hero = Create("hero", &root.GetTransform());
    hero.SetTag(player);
    GameObject& hidden = Create("hidden", &hero.GetTransform());
    hidden.SetTag(player);
    auto& probe = hidden.AddComponent<Probe>();
    // The hidden object carries the same tag as the hero, so the tag lookups below pass only if
    // they skip inactive objects.
    hidden.SetActive(false);

    EXPECT_EQ(GetWorld().FindWithTag(player), &hero);
    std::vector<GameObject*> all;
    GetWorld().FindAllWithTag(player, all);
    EXPECT_THAT(all, ElementsAre(&hero));
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    // Passing true includes inactive objects in the search. The parent search below needs no such
    // flag here and starts at the object itself, and the path search also reaches inactive
    // children.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &probe);
    EXPECT_EQ(hidden.GetComponentInParent<Probe>(), &probe);
    EXPECT_EQ(root.GetTransform().Find("hero/hidden"), &hidden.GetTransform());
    EXPECT_EQ(GetWorld().FindByName("hero"), &hero);
}

// GetComponent answers from a per-class table after the first question: the answers must stay those of a
// dynamic_cast for bases, exact classes, siblings and interfaces, whichever class is asked first.
struct Shape : Component {};
struct Round final : Shape {};
struct Square final : Shape {};
// Not derived from Component, so a component can be seen as this type only by a cast across the
// complete object, here a Label.
struct Named {
    virtual ~Named() = default;
};
struct Label final : Component, Named {};

TEST_F(WorldTest, GetComponentFindsBasesExactClassesAndInterfacesButNotSiblings) {
    GameObject& a = Create("a");
    GameObject& b = Create("b");
    Square& square = a.AddComponent<Square>();
    Label& label = a.AddComponent<Label>();
    Round& round = b.AddComponent<Round>();
    for (int pass = 0; pass < 2; ++pass) {   // the second pass reads the answers kept by the first
        // Asked first on an object that holds the sibling Square, so a "no" is kept before any
        // "yes". The later questions must not be answered from it, nor the Shape they share be
        // mistaken for a match.
        EXPECT_EQ(a.GetComponent<Round>(), nullptr);
        EXPECT_EQ(a.GetComponent<Shape>(), &square);
        EXPECT_EQ(a.GetComponent<Square>(), &square);
        EXPECT_EQ(a.GetComponent<Named>(), static_cast<Named*>(&label));
        EXPECT_EQ(a.GetComponent<Label>(), &label);
        EXPECT_EQ(b.GetComponent<Square>(), nullptr);
        EXPECT_EQ(b.GetComponent<Shape>(), &round);
        EXPECT_EQ(b.GetComponent<Named>(), nullptr);
        std::vector<Component*> all;
        a.GetComponents(all);
        EXPECT_THAT(all, ElementsAre(&square, &label));
    }
    EXPECT_EQ(GetWorld().FindObjectOfType<Round>(), &round);
}

TEST_F(WorldTest, SceneChangeKeepsPersistentObjectsAndAnnouncesIt) {
    GameObject& keeper = Create("keeper");
    GetWorld().DontDestroyOnLoad(keeper);
    Ref<GameObject> scenery = &Create("scenery");
    std::vector<std::pair<int, int>> changes;
    auto subscription = GetWorld().OnActiveSceneChanged.Subscribe([&](int a, int b) { changes.emplace_back(a, b); });

    // Read before the load, which changes the active scene; the event must carry this old value
    // first and the new one second.
    const int previous = GetWorld().ActiveScene();
    const int next = GetWorld().LoadScene("Game");
    // No frame has run since the load, so the old scene's objects are destroyed within LoadScene
    // itself, not at the end of the frame.
    EXPECT_FALSE(scenery);
    EXPECT_EQ(GetWorld().FindByName("keeper"), &keeper);
    EXPECT_THAT(changes, ElementsAre(std::make_pair(previous, next)));
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Game");
}

// A routine probe: records steps of its routines into the journal.
class RoutineProbe : public Component {
public:
    Routine Steps() {
        ProbeJournal().push_back("begin");
        co_await NextFrame();
        ProbeJournal().push_back("next frame");
        co_await Wait(0.1f);
        ProbeJournal().push_back("after wait");
        // Awaiting another routine runs it at once up to its own first wait, and resumes this one
        // in the same frame in which the inner one ends.
        co_await Nested();
        ProbeJournal().push_back("after nested");
    }
    Routine Nested() {
        ProbeJournal().push_back("nested");
        co_await NextFrame();
        ProbeJournal().push_back("nested done");
    }
    // Never ends by itself, so a drop in the routine count can come only from the world stopping
    // it.
    Routine Forever() {
        while (true) co_await NextFrame();
    }
    Routine Failing() {
        // Waits first so that the exception is thrown when the world resumes the routine in a
        // frame, not inside the StartRoutine call.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

TEST_F(WorldTest, RoutinesWaitAndNestAcrossFrames) {
    auto& r = Create("r").AddComponent<RoutineProbe>();
    r.StartRoutine(r.Steps());
    EXPECT_THAT(TakeJournal(), ElementsAre("begin"));   // runs at once to the first wait
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("next frame"));
    // The 0.1 s wait begins in the frame just run. Five frames add about 0.083 s, and the sixth
    // reaches 0.1 s.
    Frames(5);   // 5/60 s < 0.1 s
    EXPECT_THAT(TakeJournal(), IsEmpty());
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("after wait", "nested"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("nested done", "after nested"));
    EXPECT_EQ(GetWorld().RoutineCount(), 0u);
}

TEST_F(WorldTest, RoutinesStopWithTheirOwner) {
    GameObject& a = Create("a");
    auto& r = a.AddComponent<RoutineProbe>();
    r.StartRoutine(r.Forever());
    r.StartRoutine(r.Forever());
    EXPECT_EQ(GetWorld().RoutineCount(), 2u);
    r.SetEnabled(false);   // disabling the component alone does not stop them
    Frames(1);
    EXPECT_EQ(GetWorld().RoutineCount(), 2u);
    // Deactivating the object stops both routines immediately, with no frame in between.
    // Destruction, tested below, stops them by the end of the frame.
    a.SetActive(false);
    EXPECT_EQ(GetWorld().RoutineCount(), 0u);

    GameObject& b = Create("b");
    auto& s = b.AddComponent<RoutineProbe>();
    s.StartRoutine(s.Forever());
    GetWorld().Destroy(b);
    Frames(1);
    EXPECT_EQ(GetWorld().RoutineCount(), 0u);
}

TEST_F(WorldTest, FailingRoutineIsLoggedAndDropped) {
    auto& r = Create("r").AddComponent<RoutineProbe>();
    r.StartRoutine(r.Failing());
    Frames(2);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Routine failed: boom"));
    EXPECT_EQ(GetWorld().RoutineCount(), 0u);
}

TEST_F(WorldTest, RoutineOnInactiveObjectIsRefused) {
    GameObject& a = Create("a");
    auto& r = a.AddComponent<RoutineProbe>();
    a.SetActive(false);
    // Refusal shows as a handle that tests false and an error in the log, not as an exception, so
    // callers have to check the handle.
    EXPECT_FALSE(r.StartRoutine(r.Forever()));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "inactive"));
}

}  // namespace
}  // namespace engine
