#pragma once
// Which collider pairs touch, step after step, and the enter/stay/exit callbacks that follow from it.
//
// The physics step feeds every contact point it finds (AddContact), then EndStep compares the pairs with the
// previous step's and Dispatch calls the components. A collider that leaves the simulation between steps (disabled,
// deactivated, destroyed) gets its exits at once through Forget, while it still exists. Each side of a pair gets
// an exit only after it got the enter, so counts balance even when a callback removes colliders mid-dispatch.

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
    // False when the pair was not touching then.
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
    struct Sample {
        uint64_t key;
        int a, b;
        bool trigger;
        uint32_t first, count;      // points in m_raw, as a's side sees them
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
    void MergeDuplicateSamples();
    void DeliverSide(const Event& e, bool sideA);
    void Deliver(ColliderRecord& self, const ColliderRecord& other, Phase phase, bool trigger, const Sample* sample,
                 bool sideA);
    uint8_t ListenersOf(ColliderRecord& record) const;
    Sample& SampleFor(int x, int y, bool trigger);

    const std::vector<std::unique_ptr<ColliderRecord>>& m_slots;
    const World& m_scene;
    std::vector<Pair> m_pairs;          // sorted by key
    std::vector<Pair> m_nextPairs;
    std::vector<Sample> m_samples;
    std::vector<Sample> m_nextSamples;
    std::vector<Sample> m_lastSamples;    // the previous step's, sorted by key
    std::vector<ContactPoint> m_raw;      // a's side, as collected; merged ranges are appended
    std::vector<ContactPoint> m_lastRaw;
    std::vector<ContactPoint> m_flipped;  // b's side of the collision being delivered
    std::vector<Event> m_events;
    std::vector<SortKey> m_order;
    std::vector<uint64_t> m_orderKeys;   // the sample keys m_order was sorted from
    uint64_t m_changes = 0;          // bumped by every removal
    uint64_t m_changesAtEndStep = 0;
    bool m_dispatching = false;
};

}  // namespace engine
