#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t KeyOf(int a, int b) { return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b); }

}  // namespace

void ContactTracker::BeginStep() {
    m_samples.swap(m_lastSamples);
    m_raw.swap(m_lastRaw);
    m_samples.clear();
    m_raw.clear();
}

bool ContactTracker::CarryForward(int x, int y) {
    const uint64_t key = KeyOf(std::min(x, y), std::max(x, y));
    const auto it = std::lower_bound(m_lastSamples.begin(), m_lastSamples.end(), key,
                                     [](const Sample& s, uint64_t k) { return s.key < k; });
    if (it == m_lastSamples.end() || it->key != key || it->trigger) return false;
    Sample carried = *it;
    carried.first = static_cast<uint32_t>(m_raw.size());
    m_raw.insert(m_raw.end(), m_lastRaw.begin() + it->first, m_lastRaw.begin() + it->first + it->count);
    m_samples.push_back(carried);
    return true;
}

ContactTracker::Sample& ContactTracker::SampleFor(int x, int y, bool trigger) {
    const int a = std::min(x, y);
    const int b = std::max(x, y);
    const uint64_t key = KeyOf(a, b);
    if (m_samples.empty() || m_samples.back().key != key) {
        m_samples.push_back({key, a, b, trigger, static_cast<uint32_t>(m_raw.size()), 0, {}});
    }
    return m_samples.back();
}

void ContactTracker::AddTriggerContact(int x, int y) { SampleFor(x, y, true); }

void ContactTracker::AddContact(int x, int y, const Vector3& point, const Vector3& normal, float separation,
                                float impulse) {
    Sample& s = SampleFor(x, y, false);
    const Vector3 normalA = x < y ? normal : -normal;
    m_raw.push_back({point, normalA, separation});
    s.impulseA += normalA * impulse;
    ++s.count;
}

void ContactTracker::MergeDuplicateSamples() {
    // Sorted by pair. A pair may have come from several manifolds (compound bodies): its points are copied into
    // one range at the end of m_raw.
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
    for (size_t i = 0; i < m_order.size();) {
        size_t end = i + 1;
        while (end < m_order.size() && m_order[end].key == m_order[i].key) ++end;
        Sample out = m_samples[m_order[i].sample];
        if (end - i > 1) {
            out.first = static_cast<uint32_t>(m_raw.size());
            out.count = 0;
            out.impulseA = {};
            for (size_t k = i; k < end; ++k) {
                const Sample s = m_samples[m_order[k].sample];
                for (uint32_t p = 0; p < s.count; ++p) m_raw.push_back(m_raw[s.first + p]);
                out.count += s.count;
                out.impulseA += s.impulseA;
            }
        }
        m_nextSamples.push_back(out);
        i = end;
    }
    m_samples.swap(m_nextSamples);
}

void ContactTracker::EndStep() {
    MergeDuplicateSamples();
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
    std::vector<Event> owed;
    for (const Pair& p : m_pairs) {
        if ((p.a == slot || p.b == slot) && (p.enteredA || p.enteredB)) owed.push_back({Phase::Exit, p, -1, 0});
    }
    std::erase_if(m_pairs, [&](const Pair& p) { return p.a == slot || p.b == slot; });
    if (m_dispatching) {
        // Exits of this step not yet delivered must go now, while both colliders still exist.
        for (Event& e : m_events) {
            if (e.phase != Phase::Exit || (e.pair.a != slot && e.pair.b != slot)) continue;
            owed.push_back(e);
            e.doneA = e.doneB = true;
        }
    }
    for (const Event& e : owed) {
        if (!e.doneA && e.pair.enteredA) DeliverSide(e, true);
        if (!e.doneB && e.pair.enteredB) DeliverSide(e, false);
    }
}

void ContactTracker::DeliverSide(const Event& e, bool sideA) {
    const int self = sideA ? e.pair.a : e.pair.b;
    const int other = sideA ? e.pair.b : e.pair.a;
    ColliderRecord* selfRecord = m_slots[self].get();
    const ColliderRecord* otherRecord = m_slots[other].get();
    if (!selfRecord || !otherRecord) return;
    const Sample* sample = e.sample >= 0 ? &m_samples[e.sample] : nullptr;
    Deliver(*selfRecord, *otherRecord, e.phase, e.pair.trigger, sample, sideA);
}

// Both the collider's object and, when it hangs below its rigid body, the body's object hear about its contacts.
uint8_t ContactTracker::ListenersOf(ColliderRecord& record) const {
    const uint64_t version = m_scene.ComponentsVersion();
    if (record.listenersVersion == version) return record.listeners;
    uint8_t mask = 0;
    for (const GameObject* object : {record.object, record.attached ? &record.attached->GetGameObject() : nullptr}) {
        if (!object) continue;
        for (const auto& c : object->Components()) mask |= c->HookMask();
    }
    record.listeners = mask & (kHookTriggerContacts | kHookCollisionContacts);
    record.listenersVersion = version;
    return record.listeners;
}

void ContactTracker::Deliver(ColliderRecord& self, const ColliderRecord& other, Phase phase, bool trigger,
                             const Sample* sample, bool sideA) {
    const uint8_t listens = trigger ? kHookTriggerContacts : kHookCollisionContacts;
    // Most contacts (loot on the ground, stacked logs) have nobody listening: skip building their data.
    if (!(ListenersOf(self) & listens)) return;
    World& world = self.object->GetWorld();
    GameObject* targetObjects[2] = {self.object, nullptr};
    if (self.attached && &self.attached->GetGameObject() != self.object) {
        targetObjects[1] = &self.attached->GetGameObject();
    }
    const ObjectId targets[2] = {self.object->Id(), targetObjects[1] ? targetObjects[1]->Id() : ObjectId{}};

    const uint64_t key = KeyOf(std::min(self.slot, other.slot), std::max(self.slot, other.slot));
    Collision collision;
    if (!trigger) {
        collision.collider = other.collider;
        collision.rigidbody = other.attached;
        collision.gameObject = other.object;
        collision.thisCollider = self.collider;
        if (sample) {
            const ContactPoint* points = m_raw.data() + sample->first;
            if (!sideA) {
                m_flipped.assign(points, points + sample->count);
                for (ContactPoint& p : m_flipped) p.normal = -p.normal;
                points = m_flipped.data();
            }
            collision.contacts = std::span<const ContactPoint>(points, sample->count);
            const Vector3 selfVelocity = self.body ? self.body->velocityBeforeStep : Vector3{};
            const Vector3 otherVelocity = other.body ? other.body->velocityBeforeStep : Vector3{};
            collision.relativeVelocity = otherVelocity - selfVelocity;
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
        for (size_t i = 0;; ++i) {
            if (m_changes != seen) {
                // A callback removed a collider or body: either side may be gone, deactivated or out of contact.
                seen = m_changes;
                object = static_cast<GameObject*>(world.Find(target));
                if (!object || !object->ActiveInHierarchy() || !world.Find(otherId)) return;
                if (phase != Phase::Exit && !FindPair(key)) return;
            } else if (i == 0 && !object->ActiveInHierarchy()) {
                break;
            }
            const auto& components = object->Components();
            if (i >= components.size()) break;
            Component& c = *components[i];
            if (!(c.HookMask() & listens) || !c.IsActiveAndEnabled()) continue;
            if (trigger) {
                switch (phase) {
                case Phase::Enter: c.OnTriggerEnter(*other.collider); break;
                case Phase::Stay: c.OnTriggerStay(*other.collider); break;
                case Phase::Exit: c.OnTriggerExit(*other.collider); break;
                }
            } else {
                switch (phase) {
                case Phase::Enter: c.OnCollisionEnter(collision); break;
                case Phase::Stay: c.OnCollisionStay(collision); break;
                case Phase::Exit: c.OnCollisionExit(collision); break;
                }
            }
        }
    }
}

}  // namespace engine
