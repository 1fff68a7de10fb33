/*
 * Turns the save record into a binary object graph and back. Writing walks the record and hands
 * its members to the Writer in declaration order. Reading first parses the whole stream into a
 * graph, then a Mapper starts at the root object and takes the member values through Members
 * cursors in that same order. No member is looked up by name here, so adding or moving one means
 * changing the write function, the read function and the schema together. A failure while mapping
 * is thrown and becomes an error result in DecodeSaveData.
 */
#include "save/SaveDataCodec.h"

#include "save/SaveDataSchema.h"
#include "save/nrbf/Reader.h"
#include "save/nrbf/Writer.h"

#include <cstring>

// Sections: writing the record, then reading it back from a parsed graph.

namespace game {
namespace {

using nrbf::Writer;

// --- Writing -----------------------------------------------------------------------------------------------

void WriteIntList(Writer& w, const std::optional<List<int>>& list) {
    // An absent list and an empty one stay distinct: the first is a null, the second an object
    // with its own capacity and counter.
    if (!list) return w.Null();
    w.Object(schema::kIntList, [&list = *list](Writer& w) {
        // The array takes the capacity as its length and the real size follows separately: a new
        // list after five adds is stored as 8 slots with size 5. ListOf reads array, size and
        // counter back in this order.
        w.Int32Array(list.Items(), list.Capacity());
        w.Primitive(list.Count());
        w.Primitive(list.Version());
    });
}

void WriteStringList(Writer& w, const std::optional<List<std::optional<std::string>>>& list) {
    if (!list) return w.Null();
    w.Object(schema::kStringList, [&list = *list](Writer& w) {
        // The callback supplies just the entries held, which may be fewer than the length passed.
        w.StringArray(list.Capacity(), [&list](Writer& w) {
            for (const std::optional<std::string>& item : list) w.String(item);
        });
        w.Primitive(list.Count());
        w.Primitive(list.Version());
    });
}

// One body for every list of records. `writeItem` must write exactly the members `itemType`
// declares, in their order, since nothing here compares the two.
template <class T>
void WriteClassList(Writer& w, const std::optional<List<std::optional<T>>>& list, const nrbf::ClassDecl& listType,
                    const nrbf::ClassDecl& itemType, void (*writeItem)(Writer&, const T&)) {
    if (!list) return w.Null();
    w.Object(listType, [&list = *list, &itemType, writeItem](Writer& w) {
        w.ClassArray(itemType, list.Capacity(), [&list, &itemType, writeItem](Writer& w) {
            for (const std::optional<T>& item : list) {
                // A null entry still takes its slot, so the entries after it keep their index.
                if (!item) {
                    w.Null();
                } else {
                    w.Object(itemType, [&item = *item, writeItem](Writer& w) { writeItem(w, item); });
                }
            }
        });
        w.Primitive(list.Count());
        w.Primitive(list.Version());
    });
}

void WriteConstruction(Writer& w, const ConstructionSaveData& c) {
    w.String(c.id);
    WriteIntList(w, c.progressCounts);
    w.Primitive(c.upgradeLevel);
}

void WriteLootMiner(Writer& w, const LootMinerSaveData& m) {
    w.String(m.id);
    w.Primitive(m.upgradeLevel);
    w.Primitive(m.farmCount);
}

void WriteBuilding(Writer& w, const BuildingSaveData& b) {
    w.String(b.id);
    w.Primitive(b.upgradeLevel);
}

void WriteBuff(Writer& w, const BuffData& b) {
    w.Primitive(b.value);
    w.Primitive(b.timeLeft);
}

void WritePet(Writer& w, const PetSaveData& p) {
    w.String(p.id);
    // The number goes out as it is, named or not, so a state this program has no name for is not
    // lost by saving.
    w.ValueObject(schema::kPetSaveState, [state = p.state](Writer& w) { w.Primitive(std::int32_t(state)); });
}

void WriteSaveData(Writer& w, const SaveData& d) {
    w.Primitive(d.m_levelIndex);
    w.Primitive(d.m_numCompletedLevels);
    // The record holds its settings by value, so a null is never written here, although Root
    // accepts one.
    w.Object(schema::kSettings, [&s = d.m_settings](Writer& w) {
        w.Primitive(s.sfxOn);
        w.Primitive(s.musicOn);
        w.Primitive(s.vibration);
        w.Primitive(s.graphicsQuality);
    });
    w.Primitive(d.m_hasSeenPrivacyPolicy);
    w.Primitive(d.m_hasConsentAnalytics);
    w.Primitive(d.m_hasConsentAdvertising);
    WriteIntList(w, d.m_lootTypeCounts);
    WriteIntList(w, d.m_lootTypeStack);
    WriteClassList(w, d.m_constructions, schema::kConstructionList, schema::kConstructionSaveData, WriteConstruction);
    WriteClassList(w, d.m_lootMiners, schema::kLootMinerList, schema::kLootMinerSaveData, WriteLootMiner);
    WriteClassList(w, d.m_buildings, schema::kBuildingList, schema::kBuildingSaveData, WriteBuilding);
    w.Primitive(d.m_timeLastSave);
    w.Primitive(d.m_totalPlayTime);
    w.Primitive(d.m_hasSeenReviewPrompt);
    WriteClassList(w, d.m_buffs, schema::kBuffList, schema::kBuffData, WriteBuff);
    WriteIntList(w, d.m_unlockSkinIndices);
    WriteIntList(w, d.m_equippedSkins);
    WriteIntList(w, d.m_rvWatchCounts);
    w.Primitive(d.m_playerLevel);
    WriteIntList(w, d.m_statLevels);
    w.Primitive(d.m_lastPeacefulLevelIndex);
    w.Primitive(d.m_dungeonLevelIndex);
    w.Primitive(d.m_dungeonLevelCount);
    WriteClassList(w, d.m_pets, schema::kPetList, schema::kPetSaveData, WritePet);
    w.Primitive(d.m_playerExp);
    w.Primitive(d.m_gameplayStartCount);
    WriteIntList(w, d.m_lootTypesVisible);
    WriteStringList(w, d.m_skinPopupsSeen);
}

// --- Reading -----------------------------------------------------------------------------------------------

using nrbf::Fail;
using nrbf::Value;

// Members and Mapper need each other: a cursor resolves references through its Mapper, and the
// Mapper hands out cursors. Members::String and Members::IntList are therefore defined after both
// classes.
class Mapper;

// Describes what ListOf must find in a list's array. An empty `className` means that the class
// name is not compared.
nrbf::TypeInfo ItemType(nrbf::BinaryType type, nrbf::PrimitiveType primitive = nrbf::PrimitiveType::None,
                        std::string_view className = {}) {
    nrbf::TypeInfo info;
    info.type = type;
    info.primitive = primitive;
    info.className = className;
    return info;
}

// The member values of one object, taken in declaration order.
class Members {
public:
    // Keeps references into the graph and copies nothing, so the graph and the Mapper must outlive
    // the cursor.
    Members(Mapper& mapper, const nrbf::Object& object, const nrbf::ClassObject& body)
        : m_mapper(mapper), m_object(object), m_values(body.members) {}

    // There is no range check here: ClassMembers has matched the layout with the declaration
    // before it hands out a cursor, and the caller must take no more members than that declaration
    // has.
    const Value& Next() { return m_values[m_next++]; }
    std::size_t Offset() const { return m_object.offset; }

    template <class T> T Primitive() {
        const Value& value = Next();
        // The stored type must be exactly T; nothing is converted, so an Int32 where a float is
        // declared is an error.
        if (value.kind != Value::Kind::Primitive || value.primitive != nrbf::PrimitiveTypeOf<T>()) {
            // Next has already moved on, hence the minus one: the first member is reported as
            // member 0.
            Fail(m_object.offset, "member " + std::to_string(m_next - 1) + " does not hold its declared type");
        }
        T result;
        // Copies the bit pattern rather than converting the number; a 4-byte T takes just the
        // first 4 bytes of `bits` in memory.
        std::memcpy(&result, &value.bits, sizeof(T));
        return result;
    }
    int Int() { return Primitive<std::int32_t>(); }
    bool Bool() { return Primitive<bool>(); }
    std::optional<std::string> String();
    std::optional<List<int>> IntList();

private:
    Mapper& m_mapper;
    const nrbf::Object& m_object;
    const std::vector<Value>& m_values;
    std::size_t m_next = 0;
};

class Mapper {
public:
    // A stream of 1000 bytes gets 4 * 1000 + 4096 = 8096 units to spend; the fixed part leaves
    // room for very short streams. `m_verified` starts with a null for each class layout in the
    // graph, meaning not yet checked.
    Mapper(const nrbf::Graph& graph, std::size_t streamSize)
        : m_graph(graph), m_budget(4 * streamSize + 4096), m_verified(graph.classes.size(), nullptr) {}

    SaveData Root() {
        const nrbf::Object* root = m_graph.Find(m_graph.rootId);
        Members m = ClassMembers(*root, schema::kSaveData);
        SaveData d;
        d.m_levelIndex = m.Int();
        d.m_numCompletedLevels = m.Int();
        // Next runs before the test, so the cursor passes this member even when it is null; `d`
        // then keeps the default Settings it was built with.
        if (const nrbf::Object* settings = Resolve(m.Next(), m.Offset())) {
            Members s = ClassMembers(*settings, schema::kSettings);
            d.m_settings.sfxOn = s.Bool();
            d.m_settings.musicOn = s.Bool();
            d.m_settings.vibration = s.Bool();
            d.m_settings.graphicsQuality = s.Int();
        }
        d.m_hasSeenPrivacyPolicy = m.Bool();
        d.m_hasConsentAnalytics = m.Bool();
        d.m_hasConsentAdvertising = m.Bool();
        d.m_lootTypeCounts = m.IntList();
        d.m_lootTypeStack = m.IntList();
        d.m_constructions = ClassList<ConstructionSaveData>(m, schema::kConstructionList, schema::kConstructionSaveData,
                                                            ReadConstruction);
        d.m_lootMiners = ClassList<LootMinerSaveData>(m, schema::kLootMinerList, schema::kLootMinerSaveData, ReadLootMiner);
        d.m_buildings = ClassList<BuildingSaveData>(m, schema::kBuildingList, schema::kBuildingSaveData, ReadBuilding);
        d.m_timeLastSave = m.Primitive<std::int64_t>();
        d.m_totalPlayTime = m.Primitive<float>();
        d.m_hasSeenReviewPrompt = m.Bool();
        d.m_buffs = ClassList<BuffData>(m, schema::kBuffList, schema::kBuffData, ReadBuff);
        d.m_unlockSkinIndices = m.IntList();
        d.m_equippedSkins = m.IntList();
        d.m_rvWatchCounts = m.IntList();
        d.m_playerLevel = m.Int();
        d.m_statLevels = m.IntList();
        d.m_lastPeacefulLevelIndex = m.Int();
        d.m_dungeonLevelIndex = m.Int();
        d.m_dungeonLevelCount = m.Int();
        // ReadPet needs the Mapper to follow the reference to the state, so it goes in through a
        // lambda; the other record readers are static and need just the cursor.
        d.m_pets = ClassList<PetSaveData>(m, schema::kPetList, schema::kPetSaveData,
                                          [this](Members& c) { return ReadPet(c); });
        d.m_playerExp = m.Int();
        d.m_gameplayStartCount = m.Int();
        d.m_lootTypesVisible = m.IntList();
        d.m_skinPopupsSeen = StringList(m);
        return d;
    }

    static ConstructionSaveData ReadConstruction(Members& c) {
        ConstructionSaveData r;
        r.id = c.String();
        r.progressCounts = c.IntList();
        r.upgradeLevel = c.Int();
        return r;
    }

    static LootMinerSaveData ReadLootMiner(Members& c) {
        LootMinerSaveData r;
        r.id = c.String();
        r.upgradeLevel = c.Int();
        r.farmCount = c.Int();
        return r;
    }

    static BuildingSaveData ReadBuilding(Members& c) {
        BuildingSaveData r;
        r.id = c.String();
        r.upgradeLevel = c.Int();
        return r;
    }

    static BuffData ReadBuff(Members& c) {
        BuffData r;
        r.value = c.Primitive<float>();
        r.timeLeft = c.Primitive<float>();
        return r;
    }

    PetSaveData ReadPet(Members& c) {
        PetSaveData r;
        r.id = c.String();
        // An enumeration is an object of its own type; being a value type, it cannot be null.
        const nrbf::Object* state = Resolve(c.Next(), c.Offset());
        if (!state) Fail(c.Offset(), "pet state is null");
        // Any 32-bit number is accepted: a stored 7 becomes a PetSaveState without a name and is
        // written back as 7.
        r.state = PetSaveState(ClassMembers(*state, schema::kPetSaveState).Int());
        return r;
    }

    // The object a member or item refers to, or nullptr for a null; `at` is the record holding the value.
    const nrbf::Object* Resolve(const Value& value, std::size_t at) {
        if (value.IsNull()) return nullptr;
        if (value.kind != Value::Kind::Reference) Fail(at, "a primitive value where an object was expected");
        // Every visit costs a unit, even to an object seen before, because nothing is cached: a
        // record that 100 entries share is mapped and paid for 100 times.
        Spend(1, at);
        return m_graph.Find(value.id);   // the reader has checked that every reference resolves
    }

    Members ClassMembers(const nrbf::Object& object, const nrbf::ClassDecl& type) {
        const auto* body = std::get_if<nrbf::ClassObject>(&object.body);
        if (!body) Fail(object.offset, "object " + std::to_string(object.id) + " is not a " + std::string(type.name));
        // Objects of one layout are checked against their declaration once.
        const nrbf::ClassDecl*& verified = m_verified[body->classIndex];
        // The declaration's address is the key, so a layout later asked for as another type fails
        // this test and is compared again.
        if (verified != &type) {
            if (auto mismatch = nrbf::Mismatch(m_graph.classes[body->classIndex], type)) Fail(object.offset, *mismatch);
            verified = &type;
        }
        return Members(*this, object, *body);
    }

    std::string Text(const nrbf::Object& object) {
        const auto* body = std::get_if<nrbf::StringObject>(&object.body);
        if (!body) Fail(object.offset, "object " + std::to_string(object.id) + " is not a string");
        // Paid before the copy is made, since many entries may refer to one string and each gets a
        // copy of its own.
        Spend(body->text.size(), object.offset);
        return body->text;
    }

    // The list object a member refers to: its items array (one dimension, from 0, items of `item`), its size
    // (which must fit the array) and its change counter.
    struct ListParts {
        // The list object itself, kept so that errors about its entries can give its offset.
        const nrbf::Object* object = nullptr;
        const nrbf::ArrayObject* items = nullptr;
        int size = 0;
        int version = 0;
    };

    // Takes exactly one member from `owner`, null or not, and returns nullopt for an absent list.
    // Every other departure from the expected shape fails, so the callers can use the parts
    // without checking them again.
    std::optional<ListParts> ListOf(Members& owner, const nrbf::ClassDecl& listType, const nrbf::TypeInfo& item) {
        const nrbf::Object* object = Resolve(owner.Next(), owner.Offset());
        if (!object) return std::nullopt;
        Members m = ClassMembers(*object, listType);
        ListParts parts;
        parts.object = object;
        // The three members are taken in the order the list writers put them out, before any of
        // them is judged.
        const nrbf::Object* array = Resolve(m.Next(), object->offset);
        parts.size = m.Int();
        parts.version = m.Int();
        if (!array) Fail(object->offset, "list has no items array");
        parts.items = std::get_if<nrbf::ArrayObject>(&array->body);
        if (!parts.items) Fail(array->offset, "list items are not an array");
        const nrbf::ArrayObject& a = *parts.items;
        if (a.lengths.size() != 1 || a.lowerBounds[0] != 0 ||
            (a.shape != nrbf::BinaryArrayType::Single && a.shape != nrbf::BinaryArrayType::SingleOffset)) {
            Fail(array->offset, "list items are not a one-dimensional array from 0");
        }
        // Int lists are told apart by the primitive type and string lists by the element type
        // alone; lists of records must also match in class name.
        const bool sameItems = a.element.type == item.type && a.element.primitive == item.primitive &&
                               (item.className.empty() || nrbf::SameTypeName(a.element.className, item.className));
        if (!sameItems) Fail(array->offset, "list items are not of the list's item type");
        // The size may equal the number of slots but not exceed it: with 8 slots, 8 passes and 9
        // fails. List::FromStored relies on this.
        if (parts.size < 0 || parts.size > a.itemCount) {
            Fail(object->offset, "list size " + std::to_string(parts.size) + " does not fit its " +
                                     std::to_string(a.itemCount) + " slots");
        }
        // Null entries cost nothing in Resolve, yet one null value in the graph can stand for a
        // long run of them, so the entries are paid for here, before the callers allocate room for
        // them. An entry that is a reference costs one more unit when it is resolved.
        Spend(std::size_t(parts.size), object->offset);
        return parts;
    }

    // Calls `read` with each of the first `count` items of an array of records.
    template <class F> void ForEachItem(const nrbf::ArrayObject& array, int count, F read) {
        int done = 0;
        for (const Value& item : array.items) {
            // Stops at the list's size; whatever the array holds in its spare slots is not read.
            if (done == count) return;
            // A null value may cover several slots. For a list of size 5 in 8 slots, holding two
            // records and then a null with count 6, `done` is 2, so n = min(6, 3) = 3 and the read
            // ends at five entries. The minimum is taken unsigned, before the cast, so a huge run
            // cannot turn negative.
            const int n = item.IsNull() ? int(std::min<std::uint32_t>(item.count, std::uint32_t(count - done))) : 1;
            for (int i = 0; i < n; ++i) read(item);
            done += n;
        }
    }

    // Builds a list of records: ListOf checks the list object and its array, ForEachItem walks the
    // entries, and `readItem` turns the members of each into a T.
    template <class T, class F>
    std::optional<List<std::optional<T>>> ClassList(Members& owner, const nrbf::ClassDecl& listType,
                                                    const nrbf::ClassDecl& itemType, F readItem) {
        std::optional<ListParts> parts =
            ListOf(owner, listType, ItemType(nrbf::BinaryType::Class, nrbf::PrimitiveType::None, itemType.name));
        if (!parts) return std::nullopt;
        std::vector<std::optional<T>> items;
        items.reserve(parts->size);
        ForEachItem(*parts->items, parts->size, [&](const Value& value) {
            const nrbf::Object* object = Resolve(value, parts->object->offset);
            if (!object) {
                // A null becomes an empty entry instead of being skipped, because position carries
                // meaning, as in the buffs, which are indexed by type.
                items.emplace_back();
            } else {
                // The array's declared item type says nothing certain about a single object, so
                // each one is checked against `itemType` as well.
                Members m = ClassMembers(*object, itemType);
                items.emplace_back(readItem(m));
            }
        });
        // The capacity is the array's length, not the number of entries, so loading and saving an
        // unchanged list keeps its number of slots.
        return List<std::optional<T>>::FromStored(std::move(items), std::int32_t(parts->items->itemCount), parts->version);
    }

    std::optional<List<int>> IntList(Members& owner) {
        std::optional<ListParts> parts =
            ListOf(owner, schema::kIntList, ItemType(nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32));
        if (!parts) return std::nullopt;
        std::vector<int> items(parts->size);
        // Ints are kept as raw bytes and copied in one block, 4 bytes each, without swapping their
        // byte order. An empty vector may return a null pointer, which memcpy must not be given
        // even for zero bytes, hence the test.
        if (parts->size > 0) std::memcpy(items.data(), parts->items->raw.data(), items.size() * 4);
        return List<int>::FromStored(std::move(items), std::int32_t(parts->items->itemCount), parts->version);
    }

    std::optional<List<std::optional<std::string>>> StringList(Members& owner) {
        std::optional<ListParts> parts = ListOf(owner, schema::kStringList, ItemType(nrbf::BinaryType::String));
        if (!parts) return std::nullopt;
        std::vector<std::optional<std::string>> items;
        items.reserve(parts->size);
        ForEachItem(*parts->items, parts->size, [&](const Value& value) {
            const nrbf::Object* object = Resolve(value, parts->object->offset);
            // A null entry stays nullopt, distinct from an empty string.
            items.push_back(object ? std::optional(Text(*object)) : std::nullopt);
        });
        return List<std::optional<std::string>>::FromStored(std::move(items), std::int32_t(parts->items->itemCount),
                                                            parts->version);
    }

private:
    // What the record may grow to, in list entries, objects and string bytes: a few times the stream. Only
    // objects referred to from many places can go beyond it.
    void Spend(std::size_t units, std::size_t at) {
        // Compared before subtracting: the budget is unsigned and would wrap round to a huge
        // number instead of going below zero.
        if (units > m_budget) Fail(at, "the graph refers to the same data too often (more than the stream can hold)");
        m_budget -= units;
    }

    const nrbf::Graph& m_graph;
    std::size_t m_budget;
    std::vector<const nrbf::ClassDecl*> m_verified;   // by class layout: the declaration it matched
};

// A null reference gives nullopt; an object that is not a string fails in Text.
std::optional<std::string> Members::String() {
    const nrbf::Object* object = m_mapper.Resolve(Next(), m_object.offset);
    if (!object) return std::nullopt;
    return m_mapper.Text(*object);
}

std::optional<List<int>> Members::IntList() { return m_mapper.IntList(*this); }

}  // namespace

SaveDataEncoder::SaveDataEncoder() : m_writer(schema::kLibraryName) {}

// The span points into the buffers of `m_writer`, so it must be used or copied before the next
// call and while the encoder lives.
std::span<const std::uint8_t> SaveDataEncoder::Encode(const SaveData& data) {
    return m_writer.Write(schema::kSaveData, [&data](Writer& w) { WriteSaveData(w, data); });
}

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data) {
    SaveDataEncoder encoder;
    const std::span<const std::uint8_t> bytes = encoder.Encode(data);
    // Copied out because the encoder, and the buffers the span points to, end with this function.
    return {bytes.begin(), bytes.end()};
}

nrbf::Result<SaveData> DecodeSaveData(std::span<const std::uint8_t> stream) {
    nrbf::Result<nrbf::Graph> graph = nrbf::Read(stream);
    // Errors found while parsing come back as a result, whereas those found while mapping are
    // thrown, so the two are handled separately.
    if (!graph) return graph.GetError();
    try {
        // The Mapper refers to the local graph, but the record it returns owns copies of its
        // strings and lists, so nothing points into the graph afterwards.
        return Mapper(graph.Value(), stream.size()).Root();
    } catch (const nrbf::DecodeFailure& failure) {
        return failure.error;
    }
}

}  // namespace game
