#pragma once
// One stream as the record-level reader leaves it: the objects with their ids, the class layouts they use,
// and the values of their members and items. Nothing here is a type of the program; the save record is built
// from it by code that knows which classes to expect.

#include "save/nrbf/Format.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace nrbf {

// How a member or the items of an array are declared: the kind, plus the primitive kind or class name it
// names (the library id belongs to Class only).
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;
    std::int32_t libraryId = 0;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
};

struct ClassInfo {
    std::string name;
    std::int32_t libraryId = 0;   // 0: a system class
    bool hasTypes = false;        // false for the record kinds that leave member types out
    std::vector<MemberInfo> members;
    std::size_t offset = 0;       // the record that declared it
};

// A member value or array item. A null record that stands for a run of nulls is one Value with its count.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint32_t count = 1;   // Null: how many items the record stands for
    std::int32_t id = 0;       // Reference: the object referred to
    std::uint64_t bits = 0;    // Primitive: the value's bytes; Char: the code point; Decimal: index into decimals

    bool IsNull() const { return kind == Kind::Null; }
};

struct ClassObject {
    std::uint32_t classIndex = 0;   // into Graph::classes
    std::vector<Value> members;     // in declaration order
};

struct StringObject {
    std::string text;
};

struct ArrayObject {
    BinaryArrayType shape = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;       // one per dimension
    std::vector<std::int32_t> lowerBounds;   // one per dimension
    TypeInfo element;
    std::int64_t itemCount = 0;              // the product of the lengths
    std::vector<Value> items;                // items that are records (a run of nulls is one Value)
    std::vector<std::uint8_t> raw;           // primitive items, exactly as in the stream
};

struct Object {
    std::int32_t id = 0;
    RecordType record = RecordType::ObjectNull;
    std::size_t offset = 0;
    std::variant<ClassObject, StringObject, ArrayObject> body;
};

struct Library {
    std::int32_t id = 0;
    std::string name;
};

struct Graph {
    std::int32_t rootId = 0;
    std::deque<Object> objects;          // in stream order (a deque: objects never move once read)
    std::vector<ClassInfo> classes;
    std::vector<Library> libraries;
    std::vector<std::string> decimals;   // the texts of Decimal values
    std::size_t end = 0;                 // the offset just past the message end; anything after it is not read
    std::unordered_map<std::int32_t, std::uint32_t> index;   // object id to its place in objects

    const Object* Find(std::int32_t id) const {
        auto it = index.find(id);
        return it == index.end() ? nullptr : &objects[it->second];
    }
};

}  // namespace nrbf
