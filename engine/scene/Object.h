#pragma once
// Base of everything a Ref can point at (game objects and components), and the table that hands out their ids.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// slot1 is 1-based (0 means none). Generations come from one process-wide counter, so an id is never reused:
// not after its slot is freed and not in a later world (tests build a fresh world each time).
struct ObjectId {
    uint32_t slot1 = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot1 != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    virtual ~Object() = default;
    ObjectId Id() const { return m_id; }
    // A stable number for logs and dumps (the id's generation is unique in the process).
    uint32_t InstanceId() const { return m_id.generation; }

private:
    friend class ObjectTable;
    ObjectId m_id;
};

class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    static ObjectTable* Current() { return s_current; }

    void Add(Object& object);
    void Remove(Object& object);
    Object* Find(ObjectId id) const {
        if (id.slot1 == 0 || id.slot1 > m_slots.size()) return nullptr;
        const Slot& slot = m_slots[id.slot1 - 1];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    size_t LiveCount() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    static ObjectTable* s_current;
};

}  // namespace engine
