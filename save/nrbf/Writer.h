#pragma once
// Writes one object graph the way the format's standard writer lays it out, so that its readers (and the tools
// players already use) see what they expect:
// - the header, then the root, then every referenced object in the order it was first referred to (first in,
//   first out), then the message end;
// - one library record, written just before the first record that needs it;
// - a class's layout (names and types of its members) with its first object, and ClassWithId after that;
// - strings as string records where they occur; objects as member references, written after their parent;
//   value-type objects (enumerations) inline, with negative ids;
// - Int32 arrays as single-primitive arrays, string arrays as single-string arrays, class arrays as binary
//   arrays; a run of null items as one null-multiple record;
// - ids from one counter in the order objects are met. Zero-length arrays are shared per item type, as the
//   standard list shares one empty array among all empty lists of a type; looking up an object already numbered
//   uses up a number unless it was also the last object looked up, as the standard writer's numbering does.
//
// The caller describes each object with a body that writes its member values in declaration order (or its
// items, for arrays). Bodies and array items run later than the call that hands them over, so what they refer to
// must live until Write returns; the bodies themselves are copied into the writer, which keeps them (and its
// output and bookkeeping) between streams, so writing a graph again allocates nothing once its size is reached.
// In debug builds every value is checked against the declared member type.

#include "save/nrbf/ClassDecl.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace nrbf {

class Writer {
public:
    explicit Writer(std::string_view libraryName) : m_libraryName(libraryName) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The whole stream for the graph rooted in one object of `root`; it stays valid until the next Write.
    template <class F> const std::vector<std::uint8_t>& Write(const ClassDecl& root, const F& members) {
        return WriteRoot(root, Borrow(members));
    }

    // Primitive member values: bool, 8- to 64-bit integers, float, double.
    template <class T> void Primitive(T value);

    void String(std::string_view text);
    void String(const std::optional<std::string>& text);
    void Null();
    // A member or item referring to an object written later.
    template <class F> void Object(const ClassDecl& type, F members) { ObjectBody(type, Keep(std::move(members))); }
    // An object of a value type, written in place.
    template <class F> void ValueObject(const ClassDecl& type, const F& members) {
        ValueObjectBody(type, Borrow(members));
    }
    // Referenced arrays of `length` items: the first items given, the rest zero or null. The bodies write the
    // items given, with String/Null and Object/Null respectively.
    void Int32Array(std::span<const std::int32_t> items, std::int32_t length);
    template <class F> void StringArray(std::int32_t length, F items) {
        StringArrayBody(length, Keep(std::move(items)));
    }
    template <class F> void ClassArray(const ClassDecl& item, std::int32_t length, F items) {
        ClassArrayBody(item, length, Keep(std::move(items)));
    }

private:
    // A body to call with the writer: a callable that lives in the caller's frame or in m_bodies.
    struct Body {
        void (*call)(const void*, Writer&) = nullptr;
        const void* state = nullptr;
        void operator()(Writer& w) const { call(state, w); }
    };

    // Room for bodies until Write returns, in blocks kept from one stream to the next.
    class BodyArena {
    public:
        void* Allocate(std::size_t size, std::size_t alignment);
        void Reset() { m_block = m_used = 0; }

    private:
        static constexpr std::size_t kBlockBytes = 4096;
        std::vector<std::unique_ptr<std::byte[]>> m_blocks;
        std::size_t m_block = 0;   // the block being filled
        std::size_t m_used = 0;    // bytes of it taken
    };

    // What a call writes, for the debug checks against the declared types.
    enum class Kind { Primitive, String, Null, Object, ValueObject, Int32Array, StringArray, ClassArray };

    // Where the next value goes: the members of a class record or the items of an array.
    struct Frame {
        const ClassDecl* type = nullptr;   // null inside arrays
        std::size_t next = 0;              // members or items written so far
        std::int64_t length = 0;           // arrays: their length
        Kind items = Kind::Object;         // arrays: String or Object
        std::uint32_t pendingNulls = 0;    // arrays: nulls not yet written, to be written as one run
    };

    // A record referred to and not yet written (class records and arrays), in the order of first reference.
    struct Pending {
        Kind kind = Kind::Object;
        std::int32_t id = 0;
        const ClassDecl* type = nullptr;          // Object: its class; ClassArray: the item class
        std::span<const std::int32_t> ints;       // Int32Array
        std::int32_t length = 0;                  // arrays
        Body body;
    };

    // The zero-length arrays shared per item type: Int32 and String ones, and class ones by item class.
    struct SharedArray {
        Kind kind = Kind::Int32Array;
        std::string_view itemName;   // class arrays
        bool operator==(const SharedArray&) const = default;
    };

    template <class F> static Body Borrow(const F& f) {
        return {[](const void* state, Writer& w) { (*static_cast<const F*>(state))(w); }, &f};
    }
    template <class F> Body Keep(F f) {
        // The arena never runs destructors: bodies capture references and plain values.
        static_assert(std::is_trivially_destructible_v<F>, "a body must not own anything");
        void* room = m_bodies.Allocate(sizeof(F), alignof(F));
        return Borrow(*::new (room) F(std::move(f)));
    }

    const std::vector<std::uint8_t>& WriteRoot(const ClassDecl& root, Body members);
    void ObjectBody(const ClassDecl& type, Body members);
    void ValueObjectBody(const ClassDecl& type, Body members);
    void StringArrayBody(std::int32_t length, Body items);
    void ClassArrayBody(const ClassDecl& item, std::int32_t length, Body items);
    void WritePending(const Pending& pending);

    void Expect(Kind kind, PrimitiveType primitive = PrimitiveType::None);
    void FlushNulls(Frame& frame);
    std::int32_t NewId();
    std::int32_t SharedId(SharedArray key, bool& isNew);
    void WriteLibraryIfNeeded(const ClassDecl& type);
    void WriteClassRecord(std::int32_t id, const ClassDecl& type, Body members);
    void WriteItems(std::int32_t length, Kind items, Body body);
    void Reference(std::int32_t id);

    void U8(std::uint8_t value) { m_out.push_back(value); }
    void I32(std::int32_t value);
    void Bits(std::uint64_t value, std::size_t size);
    void Text(std::string_view text);

    std::string m_libraryName;
    std::vector<std::uint8_t> m_out;
    std::int32_t m_nextId = 1;
    std::int32_t m_libraryId = 0;
    std::optional<SharedArray> m_lastShared;   // the shared array looked up last, when nothing new was numbered since
    std::vector<std::pair<SharedArray, std::int32_t>> m_shared;
    std::vector<std::pair<std::string_view, std::int32_t>> m_layouts;   // class name to the object that declared it
    std::vector<Pending> m_pending;
    BodyArena m_bodies;
    std::vector<Frame> m_frames;
};

template <class T> constexpr PrimitiveType PrimitiveTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, std::int8_t>) return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, std::int16_t>) return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, std::uint16_t>) return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return PrimitiveType::UInt32;
    else if constexpr (std::is_same_v<T, std::int64_t>) return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, std::uint64_t>) return PrimitiveType::UInt64;
    else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    else {
        static_assert(std::is_same_v<T, double>, "not a primitive of the format");
        return PrimitiveType::Double;
    }
}

template <class T> void Writer::Primitive(T value) {
    Expect(Kind::Primitive, PrimitiveTypeOf<T>());
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    Bits(bits, sizeof(T));
}

}  // namespace nrbf
