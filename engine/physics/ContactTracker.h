#pragma once
// Which collider pairs touch, step after step, and the enter/stay/exit callbacks that follow from it.
//
// The physics step feeds every contact point it finds (AddContact), then EndStep compares the pairs with the
// previous step's and Dispatch calls the components. A collider that leaves the simulation between steps (disabled,
// deactivated, destroyed) gets its exits at once through Forget, while it still exists. Each side of a pair gets
// an exit only after it got the enter, so counts balance even when a callback removes colliders mid-dispatch.
//
// Contact points live in one store that is kept from step to step: a pair carried forward (both sides asleep)
// keeps its points, and the copy turned round for its second side, without copying them; the store is compacted
// when dead points outweigh the live ones. Pairs that nobody hears collect no points at all.

#include "engine/math/Math.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct ColliderRecord;
class World;

class ContactTracker {
public:
    ContactTracker(const std::vector<std::unique_ptr<ColliderRecord>>& slots, const World& scene)
        : m_slots(slots), m_scene(scene) {}

    void BeginStep();
    // One contact point between the colliders in slots x and y; normal points from y towards x; impulse is the
    // solver's along it.
    void AddContact(int x, int y, const Vector3& point, const Vector3& normal, float separation, float impulse);
    // The pair of colliders x, y is as it was last step (both sleep, nothing moved): repeats last step's points.
    // False when the pair was not touching then, or when it collected no points but someone now listens.
    bool CarryForward(int x, int y);
    // A point where trigger pair x, y overlaps.
    void AddTriggerContact(int x, int y);
    void EndStep();
    void Dispatch();
    // The collider leaves the simulation: delivers its pending exits.
    void Forget(const ColliderRecord& record);

    // The slots touching the given collider's slot (as of the last step).
    template <class F> void ForEachPartner(int slot, F&& f) const {
        for (const Pair& p : m_pairs) {
            if (p.a == slot) f(p.b);
            else if (p.b == slot) f(p.a);
        }
    }
    size_t PairCount() const { return m_pairs.size(); }
    // Something that callbacks may have changed (a collider or rigid body left): checks must be redone.
    void NoteChange() { ++m_changes; }

private:
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Pair {
        uint64_t key;
        int a, b;   // slots, a < b
        bool trigger;
        bool enteredA = false, enteredB = false;   // the side has received its enter
    };
    static constexpr uint32_t kNoPoints = ~uint32_t{0};
    struct Sample {
        uint64_t key;
        int a, b;
        bool trigger;
        bool pointless;             // nobody listened to the pair's collisions when it was collected
        bool resting;               // carried forward: neither side moved before or during the step
        uint32_t first, count;      // points in m_points, as a's side sees them
        uint32_t flipped;           // the same points as b's side sees them, once b's side needed them
        Vector3 impulseA;
    };
    struct Event {
        Phase phase;
        Pair pair;         // for an exit: the pair as it was
        int sample;        // -1 for an exit
        uint32_t index;    // of the pair in m_pairs while nothing has changed
        bool doneA = false, doneB = false;
    };
    struct SortKey {
        uint64_t key;
        uint32_t sample;
    };

    Pair* FindPair(uint64_t key);
    Pair* PairOf(const Event& e);
    const Sample* LastSample(uint64_t key) const;
    void MergeDuplicateSamples();
    void CompactPoints();
    void DeliverSide(const Event& e, bool sideA);
    void Deliver(ColliderRecord& self, const ColliderRecord& other, Phase phase, bool trigger, Sample* sample,
                 bool sideA);
    const ContactPoint* PointsFor(Sample& sample, bool sideA);
    uint8_t ListenersOf(ColliderRecord& record) const;
    bool AnyoneHears(int a, int b) const;
    Sample& SampleFor(int x, int y, bool trigger);

    const std::vector<std::unique_ptr<ColliderRecord>>& m_slots;
    const World& m_scene;
    std::vector<Pair> m_pairs;          // sorted by key
    std::vector<Pair> m_nextPairs;
    std::vector<Sample> m_samples;
    std::vector<Sample> m_nextSamples;
    std::vector<Sample> m_lastSamples;    // the previous step's, sorted by key
    std::vector<ContactPoint> m_points;   // the samples' ranges, this step's and carried ones, and dead ones
    std::vector<ContactPoint> m_compacted;
    std::vector<Event> m_events;
    std::vector<Event> m_owed;           // exits Forget is delivering; nested calls append after their caller's
    std::vector<SortKey> m_order;
    std::vector<uint64_t> m_orderKeys;   // the sample keys m_order was sorted from
    // For each sample as collected, its index after merging; the previous step's finds a carried pair's sample
    // without a search, as Bullet lists the manifolds in the same order step after step.
    std::vector<uint32_t> m_merged;
    std::vector<uint32_t> m_lastMerged;
    uint64_t m_changes = 0;          // bumped by every removal
    uint64_t m_changesAtEndStep = 0;
    bool m_dispatching = false;
};

}  // namespace engine
