#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

uint64_t KeyOf(int a, int b) { return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b); }

}  // namespace

void ContactTracker::BeginStep() {
    m_samples.swap(m_lastSamples);
    m_samples.clear();
    m_merged.swap(m_lastMerged);
}

const ContactTracker::Sample* ContactTracker::LastSample(uint64_t key) const {
    // Mostly the pair comes in the same place of the list as last step.
    const size_t collected = m_samples.size();
    if (collected < m_lastMerged.size()) {
        const Sample& guess = m_lastSamples[m_lastMerged[collected]];
        if (guess.key == key) return &guess;
    }
    const auto it = std::lower_bound(m_lastSamples.begin(), m_lastSamples.end(), key,
                                     [](const Sample& s, uint64_t k) { return s.key < k; });
    return it != m_lastSamples.end() && it->key == key ? &*it : nullptr;
}

bool ContactTracker::CarryForward(int x, int y) {
    const Sample* last = LastSample(KeyOf(std::min(x, y), std::max(x, y)));
    if (!last || last->trigger) return false;
    if (last->pointless && AnyoneHears(last->a, last->b)) return false;   // read the points afresh
    m_samples.push_back(*last);   // its points stay where they are in the store
    m_samples.back().resting = true;
    return true;
}

// Whether a component of either collider's objects hears collisions; also true for a slot not in use.
bool ContactTracker::AnyoneHears(int a, int b) const {
    for (const int slot : {a, b}) {
        ColliderRecord* record = m_slots[slot].get();
        if (!record || (ListenersOf(*record) & kHookCollisionContacts)) return true;
    }
    return false;
}

ContactTracker::Sample& ContactTracker::SampleFor(int x, int y, bool trigger) {
    const int a = std::min(x, y);
    const int b = std::max(x, y);
    const uint64_t key = KeyOf(a, b);
    if (m_samples.empty() || m_samples.back().key != key) {
        const bool pointless = !trigger && !AnyoneHears(a, b);
        m_samples.push_back(
            {key, a, b, trigger, pointless, false, static_cast<uint32_t>(m_points.size()), 0, kNoPoints, {}});
    }
    return m_samples.back();
}

void ContactTracker::AddTriggerContact(int x, int y) { SampleFor(x, y, true); }

void ContactTracker::AddContact(int x, int y, const Vector3& point, const Vector3& normal, float separation,
                                float impulse) {
    Sample& s = SampleFor(x, y, false);
    if (s.pointless) return;
    const Vector3 normalA = x < y ? normal : -normal;
    m_points.push_back({point, normalA, separation});
    s.impulseA += normalA * impulse;
    ++s.count;
}

void ContactTracker::MergeDuplicateSamples() {
    // Sorted by pair. A pair may have come from several manifolds (compound bodies): its points are copied into
    // one range at the end of the store.
    // Step after step Bullet lists the same manifolds in the same order: the last order then still holds.
    bool sameKeys = m_orderKeys.size() == m_samples.size();
    for (size_t i = 0; sameKeys && i < m_samples.size(); ++i) sameKeys = m_orderKeys[i] == m_samples[i].key;
    if (!sameKeys) {
        m_orderKeys.resize(m_samples.size());
        m_order.resize(m_samples.size());
        for (uint32_t i = 0; i < m_order.size(); ++i) {
            m_orderKeys[i] = m_samples[i].key;
            m_order[i] = {m_samples[i].key, i};
        }
        std::sort(m_order.begin(), m_order.end(), [](const SortKey& l, const SortKey& r) {
            return l.key != r.key ? l.key < r.key : l.sample < r.sample;
        });
    }
    m_nextSamples.clear();
    m_merged.resize(m_samples.size());
    for (size_t i = 0; i < m_order.size();) {
        size_t end = i + 1;
        while (end < m_order.size() && m_order[end].key == m_order[i].key) ++end;
        Sample out = m_samples[m_order[i].sample];
        if (end - i > 1) {
            out.first = static_cast<uint32_t>(m_points.size());
            out.count = 0;
            out.flipped = kNoPoints;
            out.impulseA = {};
            for (size_t k = i; k < end; ++k) {
                const Sample s = m_samples[m_order[k].sample];
                for (uint32_t p = 0; p < s.count; ++p) m_points.push_back(m_points[s.first + p]);
                out.count += s.count;
                out.pointless = out.pointless && s.pointless;
                out.impulseA += s.impulseA;
            }
        }
        for (size_t k = i; k < end; ++k) m_merged[m_order[k].sample] = static_cast<uint32_t>(m_nextSamples.size());
        m_nextSamples.push_back(out);
        i = end;
    }
    m_samples.swap(m_nextSamples);
}

// Once dead points (of pairs that ended or were collected again) outweigh the live ones, the live ones move to a
// fresh store. Both stores keep their capacity, so this allocates nothing once the world has been at its busiest.
void ContactTracker::CompactPoints() {
    size_t live = 0;
    for (const Sample& s : m_samples) live += s.flipped == kNoPoints ? s.count : 2 * s.count;
    if (m_points.size() <= 2 * live + 256) return;
    m_compacted.clear();
    const auto move = [&](uint32_t& first, uint32_t count) {
        const auto from = m_points.begin() + first;
        first = static_cast<uint32_t>(m_compacted.size());
        m_compacted.insert(m_compacted.end(), from, from + count);
    };
    for (Sample& s : m_samples) {
        move(s.first, s.count);
        if (s.flipped != kNoPoints) move(s.flipped, s.count);
    }
    m_points.swap(m_compacted);
}

void ContactTracker::EndStep() {
    MergeDuplicateSamples();
    CompactPoints();
    m_events.clear();
    m_nextPairs.clear();
    size_t old = 0;
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const Sample& s = m_samples[i];
        while (old < m_pairs.size() && m_pairs[old].key < s.key) {
            m_events.push_back({Phase::Exit, m_pairs[old], -1, 0});
            ++old;
        }
        const auto index = static_cast<uint32_t>(m_nextPairs.size());
        if (old < m_pairs.size() && m_pairs[old].key == s.key) {
            Pair kept = m_pairs[old++];
            kept.trigger = s.trigger;
            m_nextPairs.push_back(kept);
            m_events.push_back({Phase::Stay, kept, static_cast<int>(i), index});
        } else {
            Pair fresh{s.key, s.a, s.b, s.trigger};
            m_nextPairs.push_back(fresh);
            m_events.push_back({Phase::Enter, fresh, static_cast<int>(i), index});
        }
    }
    for (; old < m_pairs.size(); ++old) m_events.push_back({Phase::Exit, m_pairs[old], -1, 0});
    m_pairs.swap(m_nextPairs);
    m_changesAtEndStep = m_changes;
}

ContactTracker::Pair* ContactTracker::FindPair(uint64_t key) {
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != m_pairs.end() && it->key == key ? &*it : nullptr;
}

ContactTracker::Pair* ContactTracker::PairOf(const Event& e) {
    // Until a removal shifts the table, the index from EndStep is still right.
    return m_changes == m_changesAtEndStep ? &m_pairs[e.index] : FindPair(e.pair.key);
}

void ContactTracker::Dispatch() {
    m_dispatching = true;
    for (size_t i = 0; i < m_events.size(); ++i) {
        Event& e = m_events[i];
        for (const bool sideA : {true, false}) {
            bool& done = sideA ? e.doneA : e.doneB;
            if (done) continue;
            if (e.phase == Phase::Exit) {
                done = true;
                if (sideA ? e.pair.enteredA : e.pair.enteredB) DeliverSide(e, sideA);
                continue;
            }
            Pair* pair = PairOf(e);
            if (!pair) break;   // one of the two left the simulation during this dispatch
            bool& entered = sideA ? pair->enteredA : pair->enteredB;
            if (e.phase == Phase::Stay && !entered) continue;
            entered = true;
            done = true;
            DeliverSide(e, sideA);
        }
    }
    m_dispatching = false;
    m_events.clear();
}

void ContactTracker::Forget(const ColliderRecord& record) {
    ++m_changes;
    const int slot = record.slot;
    // An exit callback may remove further colliders: their calls append after this one's share and cut back
    // to it when done.
    const size_t owedFrom = m_owed.size();
    for (const Pair& p : m_pairs) {
        if ((p.a == slot || p.b == slot) && (p.enteredA || p.enteredB)) m_owed.push_back({Phase::Exit, p, -1, 0});
    }
    std::erase_if(m_pairs, [&](const Pair& p) { return p.a == slot || p.b == slot; });
    if (m_dispatching) {
        // Exits of this step not yet delivered must go now, while both colliders still exist.
        for (Event& e : m_events) {
            if (e.phase != Phase::Exit || (e.pair.a != slot && e.pair.b != slot)) continue;
            m_owed.push_back(e);
            e.doneA = e.doneB = true;
        }
    }
    const size_t owedTo = m_owed.size();
    for (size_t i = owedFrom; i < owedTo; ++i) {
        const Event e = m_owed[i];
        if (!e.doneA && e.pair.enteredA) DeliverSide(e, true);
        if (!e.doneB && e.pair.enteredB) DeliverSide(e, false);
    }
    m_owed.resize(owedFrom);
}

void ContactTracker::DeliverSide(const Event& e, bool sideA) {
    const int self = sideA ? e.pair.a : e.pair.b;
    const int other = sideA ? e.pair.b : e.pair.a;
    ColliderRecord* selfRecord = m_slots[self].get();
    const ColliderRecord* otherRecord = m_slots[other].get();
    if (!selfRecord || !otherRecord) return;
    Sample* sample = e.sample >= 0 ? &m_samples[e.sample] : nullptr;
    Deliver(*selfRecord, *otherRecord, e.phase, e.pair.trigger, sample, sideA);
}

// Both the collider's object and, when it hangs below its rigid body, the body's object hear about its contacts.
uint8_t ContactTracker::ListenersOf(ColliderRecord& record) const {
    const uint64_t version = m_scene.ComponentsVersion();
    if (record.listenersVersion == version) return record.listeners;
    GameObject* body = record.attached ? &record.attached->GetGameObject() : nullptr;
    record.listenerObjects[0] = record.object;
    record.listenerObjects[1] = body != record.object ? body : nullptr;
    constexpr uint8_t kContactHooks = kHookTriggerContacts | kHookCollisionContacts | kHookTriggerStay |
                                      kHookCollisionStay;
    uint8_t mask = 0;
    size_t listed = 0;
    for (int t = 0; t < 2; ++t) {
        const GameObject* object = record.listenerObjects[t];
        record.listenerObjectIds[t] = object ? object->Id() : ObjectId{};
        record.listenerFirst[t] = static_cast<uint8_t>(listed);
        uint8_t count = 0;
        const auto* components = object ? &object->Components() : nullptr;
        for (size_t i = 0; components && i < components->size(); ++i) {
            Component* component = (*components)[i].get();
            const uint8_t hooks = component->HookMask() & kContactHooks;
            if (!hooks) continue;
            mask |= hooks;
            if (count == ColliderRecord::kListenersUnlisted) continue;
            if (listed == ColliderRecord::kListedListeners || i > 0xFF) {
                count = ColliderRecord::kListenersUnlisted;
                continue;
            }
            record.listenerComponents[listed] = component;
            record.listenerIndex[listed++] = static_cast<uint8_t>(i);
            ++count;
        }
        record.listenerCount[t] = count;
    }
    record.listeners = mask;
    record.listenersVersion = version;
    return mask;
}

// The sample's points as one side sees them; b's side is turned round once and kept with the sample.
const ContactPoint* ContactTracker::PointsFor(Sample& sample, bool sideA) {
    if (sideA) return m_points.data() + sample.first;
    if (sample.flipped == kNoPoints) {
        sample.flipped = static_cast<uint32_t>(m_points.size());
        for (uint32_t p = 0; p < sample.count; ++p) {
            const ContactPoint point = m_points[sample.first + p];
            m_points.push_back({point.point, -point.normal, point.separation});
        }
    }
    return m_points.data() + sample.flipped;
}

void ContactTracker::Deliver(ColliderRecord& self, const ColliderRecord& other, Phase phase, bool trigger,
                             Sample* sample, bool sideA) {
    const uint8_t listens = phase == Phase::Stay ? (trigger ? kHookTriggerStay : kHookCollisionStay)
                                                 : (trigger ? kHookTriggerContacts : kHookCollisionContacts);
    // Most contacts (loot on the ground, stacked logs) have nobody listening: skip building their data.
    if (!(ListenersOf(self) & listens)) return;
    // Copied: a callback may remove this collider, and its record may then serve another one.
    const uint64_t listedVersion = self.listenersVersion;
    const std::array<Component*, ColliderRecord::kListedListeners> listed = self.listenerComponents;
    const std::array<uint8_t, ColliderRecord::kListedListeners> listedIndex = self.listenerIndex;
    const ObjectId targets[2] = {self.listenerObjectIds[0], self.listenerObjectIds[1]};
    GameObject* const targetObjects[2] = {self.listenerObjects[0], self.listenerObjects[1]};
    const uint8_t listedFirst[2] = {self.listenerFirst[0], self.listenerFirst[1]};
    const uint8_t listedCount[2] = {self.listenerCount[0], self.listenerCount[1]};

    const uint64_t key = KeyOf(std::min(self.slot, other.slot), std::max(self.slot, other.slot));
    Collision collision;
    if (!trigger) {
        collision.collider = other.collider;
        collision.rigidbody = other.attached;
        collision.gameObject = other.object;
        collision.thisCollider = self.collider;
        if (sample) {
            collision.contacts = std::span<const ContactPoint>(PointsFor(*sample, sideA), sample->count);
            if (!sample->resting) {
                const Vector3 selfVelocity = self.body ? self.body->velocityBeforeStep : Vector3{};
                const Vector3 otherVelocity = other.body ? other.body->velocityBeforeStep : Vector3{};
                collision.relativeVelocity = otherVelocity - selfVelocity;
            }
            collision.impulse = sideA ? sample->impulseA : -sample->impulseA;
        }
    }
    const ObjectId otherId = other.id;
    const uint64_t changesBefore = m_changes;
    for (int t = 0; t < 2; ++t) {
        const ObjectId target = targets[t];
        if (!target) continue;
        // The records' objects live as long as the records; once a callback has removed something, the loop below
        // looks again (also when it happened while the first target heard it).
        GameObject* object = targetObjects[t];
        uint64_t seen = changesBefore;
        // The listed components while no component comes or goes, then the object's list from after the last
        // one looked at.
        bool useList = listedCount[t] != ColliderRecord::kListenersUnlisted;
        size_t nextListed = 0;
        const Component* lastSeen = nullptr;
        size_t next = 0;
        for (bool firstLook = true;; firstLook = false) {
            if (m_changes != seen) {
                // A callback removed a collider or body: either side may be gone, deactivated or out of contact.
                seen = m_changes;
                object = static_cast<GameObject*>(m_scene.Find(target));
                if (!object || !object->ActiveInHierarchy() || !m_scene.Find(otherId)) return;
                if (phase != Phase::Exit && !FindPair(key)) return;
            } else if (firstLook && (phase == Phase::Exit || !useList) && !object->ActiveInHierarchy()) {
                // An object being deactivated hears no exits, though its components go one by one. Enters and
                // stays come from the dispatch, where a deactivation removes a collider or body and so is seen.
                break;
            }
            Component* c = nullptr;
            if (useList && m_scene.ComponentsVersion() == listedVersion) {
                if (nextListed == listedCount[t]) break;
                const size_t k = listedFirst[t] + nextListed++;
                c = listed[k];
                lastSeen = c;
                next = listedIndex[k] + 1;
            } else {
                const auto& components = object->Components();
                if (useList) {
                    useList = false;
                    const auto it = std::find_if(components.begin(), components.end(),
                                                 [&](const auto& p) { return p.get() == lastSeen; });
                    if (it != components.end()) next = static_cast<size_t>(it - components.begin()) + 1;
                }
                if (next >= components.size()) break;
                c = components[next++].get();
            }
            if (!(c->HookMask() & listens) || !c->IsActiveAndEnabled()) continue;
            if (trigger) {
                switch (phase) {
                case Phase::Enter: c->OnTriggerEnter(*other.collider); break;
                case Phase::Stay: c->OnTriggerStay(*other.collider); break;
                case Phase::Exit: c->OnTriggerExit(*other.collider); break;
                }
            } else {
                switch (phase) {
                case Phase::Enter: c->OnCollisionEnter(collision); break;
                case Phase::Stay: c->OnCollisionStay(collision); break;
                case Phase::Exit: c->OnCollisionExit(collision); break;
                }
            }
        }
    }
}

}  // namespace engine
