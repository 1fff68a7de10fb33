/*
 * Registers objects in numbered slots and reuses freed ones, with a fresh generation each time so
 * that old ids stop resolving.
 */
#include "engine/scene/Object.h"

#include <cassert>

namespace engine {
namespace {
uint32_t s_generationCounter = 0;
}

ObjectTable* ObjectTable::s_current = nullptr;

ObjectTable::ObjectTable() { s_current = this; }

ObjectTable::~ObjectTable() {
    // A newer table may have become current since, and must stay so.
    if (s_current == this) s_current = nullptr;
}

void ObjectTable::Add(Object& object) {
    assert(!object.m_id && "object registered twice");
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
        // Every slot may come free at once: the free list keeps room for them, so removals never allocate.
        if (m_free.capacity() < m_slots.capacity()) m_free.reserve(m_slots.capacity());
    }
    m_slots[index] = {&object, ++s_generationCounter};
    // Slot index 0 gives slot1 = 1, because 0 stands for no object.
    object.m_id = {index + 1, m_slots[index].generation};
}

void ObjectTable::Remove(Object& object) {
    // Removing an object twice does nothing: its id no longer resolves, so its slot is not freed
    // again.
    if (!object.m_id || Find(object.m_id) != &object) return;
    Slot& slot = m_slots[object.m_id.slot1 - 1];
    slot = {};
    m_free.push_back(object.m_id.slot1 - 1);
}

}  // namespace engine
