/*
 * Turns the bytes of one stream into a Graph, in a single forward pass over a shared read cursor.
 * Read refuses oversized input, then runs a one-shot Parser, whose Parse loop takes records until
 * the message end and hands object records to ReadObject. Member values and array items come back
 * through ReadRecordValue, which calls ReadObject again for records written inline, so nesting is
 * recursion while the graph itself stays a flat list linked by ids. Each object claims its id
 * through Register before its contents are read, and Charge keeps a running estimate of the memory
 * taken. References may point forward, so they are collected on the way and checked once the whole
 * stream has been read. A DecodeFailure thrown at any depth abandons the partial graph and becomes
 * the Error that Read returns.
 */
#include "save/nrbf/Reader.h"

#include "save/nrbf/ByteReader.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace nrbf {
namespace {

// Good for one Parse call: the cursor, the graph and the bookkeeping all move forward together and
// are never reset. A failure leaves them half updated, which does no harm because the parser is
// dropped with them.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> stream) : m_in(stream) {
        // An object takes 5 bytes or more; reserving only saves rehashing, so it is capped low.
        m_graph.index.reserve(std::min<std::size_t>(stream.size() / 8, 1 << 16));
    }

    // The header must come first, since it gives the root id. The two checks after the loop must
    // come last, since the root and the target of a reference may be defined anywhere before the
    // message end.
    Graph Parse() {
        ReadHeader();
        for (;;) {
            const std::size_t offset = m_in.Offset();
            const auto type = RecordType(m_in.U8());
            // The end record has a type byte and no body, so the offset taken after the loop is
            // the first byte past the message.
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary(offset);
            } else if (IsObjectRecord(type)) {
                ReadObject(type, offset);
            } else {
                // Nulls, references and typed primitives are values that need a member or an item
                // to hold them, so at the top level they end here along with unknown type bytes.
                Fail(offset, Misplaced(type, "where an object or the message end was expected"));
            }
        }
        m_graph.end = m_in.Offset();
        if (!m_graph.Find(m_graph.rootId)) {
            Fail(m_rootOffset, "the root object " + std::to_string(m_graph.rootId) + " is not in the stream");
        }
        // The offset kept with each reference is that of the referring record, so the message
        // points at the place that names the missing object.
        for (const auto& [id, offset] : m_references) {
            if (!m_graph.Find(id)) Fail(offset, "reference to object " + std::to_string(id) + ", which is not defined");
        }
        // The graph is a member, so a plain return would copy it; the move leaves the parser
        // spent.
        return std::move(m_graph);
    }

private:
    // These are the kinds ReadObject has a case for, and both of its callers test here first. A
    // kind added to one switch must be added to the other, or it is either refused before it gets
    // there or falls into the default there.
    static bool IsObjectRecord(RecordType type) {
        switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return true;
        default: return false;
        }
    }

    // Words the failure for a record in the wrong place. A type byte with no enumerator gets its
    // number instead of a name.
    static std::string Misplaced(RecordType type, const char* where) {
        const auto value = std::uint8_t(type);
        // The numbering has a gap: 0 to 17 are all named, 18 to 20 are not, then come 21 and 22.
        // So 19 is reported as unknown, while 21 is reported by name as misplaced.
        const bool known = value <= std::uint8_t(RecordType::ArraySingleString) || type == RecordType::MethodCall ||
                           type == RecordType::MethodReturn;
        if (!known) return "unknown record type " + std::to_string(value);
        return "record " + std::string(RecordTypeName(type)) + " " + where;
    }

    void ReadHeader() {
        const std::size_t offset = m_in.Offset();
        if (RecordType(m_in.U8()) != RecordType::SerializedStreamHeader) Fail(offset, "the stream has no header record");
        // Kept because a missing root shows only after the whole stream has been read, and the
        // message should still point at the header field that names it.
        m_rootOffset = m_in.Offset();
        m_graph.rootId = m_in.I32();
        m_in.I32();   // the header id: ignored by readers
        const std::size_t versionOffset = m_in.Offset();
        const std::int32_t major = m_in.I32();
        const std::int32_t minor = m_in.I32();
        if (major != 1 || minor != 0) {
            Fail(versionOffset, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
    }

    void ReadLibrary(std::size_t offset) {
        const std::int32_t id = m_in.I32();
        // Zero must stay free: a libraryId of 0 in ClassInfo marks a system class, so a library
        // with that id could not be told apart from none.
        if (id <= 0) Fail(offset, "library id " + std::to_string(id) + " is not positive");
        if (!m_libraryIds.insert(id).second) Fail(offset, "library id " + std::to_string(id) + " is defined twice");
        m_graph.libraries.push_back({id, m_in.String()});
        Charge(sizeof(Library) + kIndexEntryBytes + m_graph.libraries.back().name.size(), offset);
    }

    // Libraries are entered as they are met, so this also enforces the order: the library record
    // has to stand earlier in the stream than the class or type that names it.
    void CheckLibrary(std::size_t offset, std::int32_t id) const {
        if (!m_libraryIds.contains(id)) Fail(offset, "library " + std::to_string(id) + " is used before it is defined");
    }

    // Claims the object's id and its place in stream order; the body is filled in once it has been read.
    std::uint32_t Register(std::int32_t id, RecordType type, std::size_t offset) {
        // Negative ids pass here and can reach it from the class records, which read their id
        // directly; strings and arrays go through PositiveId first.
        if (id == 0) Fail(offset, "object id 0 is not allowed");
        Charge(sizeof(Object) + kIndexEntryBytes, offset);
        // The slot is the size before the push, so the index entry and the object pushed below
        // agree. Callers keep this number and fill the body through it after nested records have
        // added further objects behind it.
        const auto slot = std::uint32_t(m_graph.objects.size());
        if (!m_graph.index.emplace(id, slot).second) {
            Fail(offset, "object id " + std::to_string(id) + " is defined twice");
        }
        m_graph.objects.push_back({id, type, offset, {}});
        return slot;
    }

    // Counts memory the graph is about to take; fails once the total would pass kMaxGraphBytes.
    void Charge(std::size_t bytes, std::size_t offset) {
        // The total only grows. Memory given back during the parse, such as the set of names in
        // ReadClass, stays counted, so the sum is an estimate on the high side there. A total of
        // exactly kMaxGraphBytes still passes.
        m_charged += bytes;
        if (m_charged > kMaxGraphBytes) {
            Fail(offset, "the stream describes more than " + std::to_string(kMaxGraphBytes >> 20) + " MiB of objects");
        }
    }

    std::int32_t PositiveId(std::size_t offset, const char* what) {
        const std::int32_t id = m_in.I32();
        if (id <= 0) Fail(offset, std::string(what) + " id " + std::to_string(id) + " is not positive");
        return id;
    }

    // Reads one object record whose type byte has been read; returns its id.
    std::int32_t ReadObject(RecordType type, std::size_t offset) {
        // The two flags passed to ReadClass say which parts the record carries: member types, then
        // a library id. The system kinds have no library id, which leaves libraryId at 0.
        switch (type) {
        case RecordType::ClassWithId: return ReadClassWithId(offset);
        case RecordType::SystemClassWithMembers: return ReadClass(type, offset, false, false);
        case RecordType::ClassWithMembers: return ReadClass(type, offset, false, true);
        case RecordType::SystemClassWithMembersAndTypes: return ReadClass(type, offset, true, false);
        case RecordType::ClassWithMembersAndTypes: return ReadClass(type, offset, true, true);
        case RecordType::BinaryObjectString: {
            const std::int32_t id = PositiveId(offset, "string");
            const std::uint32_t slot = Register(id, type, offset);
            std::string text = m_in.String();
            Charge(text.size(), offset);
            m_graph.objects[slot].body = StringObject {std::move(text)};
            return id;
        }
        case RecordType::BinaryArray: return ReadBinaryArray(offset);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return ReadSingleArray(type, offset);
        // Not reached from Parse or ReadRecordValue, which both test IsObjectRecord before
        // calling.
        default: Fail(offset, Misplaced(type, "is not an object"));
        }
    }

    // An object that borrows the layout of an earlier one: the record holds its own id, the id of
    // an object that already has a layout, and then the values alone.
    std::int32_t ReadClassWithId(std::size_t offset) {
        const std::int32_t id = m_in.I32();
        const std::int32_t metadataId = m_in.I32();
        // The lookup is by object id, not by class index, and any object with a layout will do,
        // including one that borrowed its own. If object 5 declared the class and 8 reused it from
        // 5, then 12 may name either 5 or 8.
        auto it = m_classOfObject.find(metadataId);
        if (it == m_classOfObject.end()) {
            Fail(offset, "class layout of object " + std::to_string(metadataId) + " is not defined before its use");
        }
        const std::uint32_t classIndex = it->second;
        const std::uint32_t slot = Register(id, RecordType::ClassWithId, offset);
        // Entered before the values are read, so a record nested in them can already name this
        // object's layout. Register has refused duplicates by now, so the id is new to this map
        // too.
        m_classOfObject.emplace(id, classIndex);
        ClassObject body {classIndex, ReadMemberValues(classIndex)};
        m_graph.objects[slot].body = std::move(body);
        return id;
    }

    // Reads a class record that brings its own layout, then the values of its first object. The
    // order on the wire is id, class name, member count, all names, all types, library id, values;
    // the flags leave out the types or the library id.
    std::int32_t ReadClass(RecordType type, std::size_t offset, bool withTypes, bool withLibrary) {
        ClassInfo info;
        info.offset = offset;
        info.hasTypes = withTypes;
        const std::int32_t id = m_in.I32();
        info.name = m_in.String();
        const std::int32_t count = m_in.Count("member count");
        // Each member takes at least its name's length byte, so a count beyond the bytes left is a lie.
        if (std::size_t(count) > m_in.Remaining()) Fail(offset, "member count " + std::to_string(count) + " is too large");
        // Charged before the resize, so a large count fails before the memory is claimed. The
        // count is already limited by the bytes left, which keeps the product small enough to
        // compute. The second kIndexEntryBytes stands for each name's entry in the duplicate
        // check.
        Charge(sizeof(ClassInfo) + kIndexEntryBytes + std::size_t(count) * (sizeof(MemberInfo) + kIndexEntryBytes), offset);
        info.members.resize(count);
        std::unordered_set<std::string> names;
        for (MemberInfo& member : info.members) {
            member.name = m_in.String();
            Charge(2 * member.name.size(), offset);   // the name and its copy in the duplicate check
            if (!names.insert(member.name).second) Fail(offset, "member " + member.name + " is declared twice");
        }
        if (withTypes) {
            // Two passes, because the wire holds the kind bytes of all members first and the
            // details of all members after them. For an Int32, a String and a Class member that is
            // the bytes 0, 1, 4, then the primitive kind 8, nothing for the string, and the class
            // name with its library id.
            for (MemberInfo& member : info.members) member.type.type = ReadBinaryType();
            for (MemberInfo& member : info.members) {
                ReadAdditionalInfo(member.type);
                Charge(member.type.className.size(), offset);
            }
        }
        if (withLibrary) {
            const std::size_t libraryOffset = m_in.Offset();
            info.libraryId = m_in.I32();
            CheckLibrary(libraryOffset, info.libraryId);
        }
        // The layout is stored and its index entered before any value is read, so nested records
        // can use it. From here on it is reached by index, since the vector may move as nested
        // classes are added.
        const auto classIndex = std::uint32_t(m_graph.classes.size());
        m_graph.classes.push_back(std::move(info));
        const std::uint32_t slot = Register(id, type, offset);
        m_classOfObject.emplace(id, classIndex);
        ClassObject body {classIndex, ReadMemberValues(classIndex)};
        // Stored by slot, not as the last object: if this object took slot 4 and one member held
        // an inline record, that record now sits in slot 5.
        m_graph.objects[slot].body = std::move(body);
        return id;
    }

    BinaryType ReadBinaryType() {
        const std::size_t offset = m_in.Offset();
        const std::uint8_t value = m_in.U8();
        if (value > std::uint8_t(BinaryType::PrimitiveArray)) Fail(offset, "unknown member kind " + std::to_string(value));
        return BinaryType(value);
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t offset = m_in.Offset();
        const auto type = PrimitiveType(m_in.U8());
        // Refuses None, Null and String as well as unnumbered kinds, so whoever uses the result
        // can rely on a fixed size, Char or Decimal.
        if (!IsValuePrimitive(type)) Fail(offset, "unknown primitive kind " + std::to_string(int(type)));
        return type;
    }

    // Fills in what the kind byte alone leaves open. String, Object and the arrays of those two
    // have nothing more on the wire, so reading anything for them would put the cursor out of
    // step.
    void ReadAdditionalInfo(TypeInfo& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(); break;
        case BinaryType::SystemClass: type.className = m_in.String(); break;
        case BinaryType::Class: {
            type.className = m_in.String();
            const std::size_t offset = m_in.Offset();
            type.libraryId = m_in.I32();
            CheckLibrary(offset, type.libraryId);
            break;
        }
        default: break;
        }
    }

    std::vector<Value> ReadMemberValues(std::uint32_t classIndex) {
        const std::size_t count = m_graph.classes[classIndex].members.size();
        Charge(count * sizeof(Value), m_in.Offset());
        std::vector<Value> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Looked up for each member: reading a value may add classes, which moves the class vector.
            const TypeInfo& type = m_graph.classes[classIndex].members[i].type;
            const PrimitiveType primitive = type.primitive;
            // The declared kind decides only between a bare value without a type byte and a full
            // record. A layout without types keeps the default kind Object, so its members are all
            // read as records and its primitives arrive as MemberPrimitiveTyped.
            values.push_back(type.type == BinaryType::Primitive ? ReadPrimitive(primitive) : ReadRecordValue(0));
        }
        return values;
    }

    Value ReadPrimitive(PrimitiveType type) {
        const std::size_t offset = m_in.Offset();
        Value value;
        value.kind = Value::Kind::Primitive;
        value.primitive = type;
        if (type == PrimitiveType::Decimal) {
            // The size before the push is the index of the text about to be added: the first
            // Decimal gets 0, the second 1.
            value.bits = m_graph.decimals.size();
            m_graph.decimals.push_back(m_in.String());
            Charge(sizeof(std::string) + m_graph.decimals.back().size(), offset);
        } else if (type == PrimitiveType::Char) {
            value.bits = ReadChar();
        } else {
            value.bits = m_in.Bits(PrimitiveSize(type), "a primitive value");
            if (type == PrimitiveType::Boolean && value.bits > 1) {
                Fail(offset, "boolean value " + std::to_string(value.bits) + " is neither 0 nor 1");
            }
        }
        return value;
    }

    // A Char is one character in UTF-8.
    std::uint32_t ReadChar() {
        const std::size_t offset = m_in.Offset();
        const std::uint8_t lead = m_in.U8();
        // The lead byte alone sets how many bytes to take. A continuation byte such as 0x80
        // matches none of the tests and falls through to 4; the verdict is left to IsValidUtf8
        // once the bytes are in.
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3 : 4;
        std::uint8_t bytes[4] = {lead};
        for (std::size_t i = 1; i < length; ++i) bytes[i] = m_in.U8();
        if (!IsValidUtf8({bytes, length})) Fail(offset, "character is not valid UTF-8");
        if (length == 1) return lead;
        // The shift leaves just the payload bits of the lead: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. For e2 82 ac the code starts at 2, becomes 2 * 64 + 2 = 130, then 130 *
        // 64 + 44 = 8364, which is U+20AC.
        std::uint32_t code = lead & (0x7f >> length);
        for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3f);
        return code;
    }

    // A member value or array item that is a record. `slotsLeft` is the room left in the array being read
    // (0 outside arrays, where runs of nulls are not allowed).
    Value ReadRecordValue(std::int64_t slotsLeft) {
        for (;;) {
            const std::size_t offset = m_in.Offset();
            const auto type = RecordType(m_in.U8());
            switch (type) {
            case RecordType::BinaryLibrary: ReadLibrary(offset); continue;   // may precede the record it serves
            case RecordType::ObjectNull: return Value {};
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (slotsLeft == 0) Fail(offset, Misplaced(type, "outside an array"));
                // The short form holds one unsigned byte and the long form a signed 32-bit number,
                // which may be negative. Widening both to a signed 64-bit count lets the range
                // test below catch that before the cast to unsigned.
                const std::int64_t count = type == RecordType::ObjectNullMultiple256 ? m_in.U8() : m_in.I32();
                if (count < 1 || count > slotsLeft) {
                    Fail(offset, "run of " + std::to_string(count) + " nulls does not fit the " +
                                     std::to_string(slotsLeft) + " items left");
                }
                Value run;
                // With 5 items left, a run of 3 comes back as one Value with count 3, and
                // ReadItems then goes on with 2.
                run.count = std::uint32_t(count);
                return run;
            }
            case RecordType::MemberReference: {
                Value ref;
                ref.kind = Value::Kind::Reference;
                ref.id = PositiveId(offset, "referenced object");
                Charge(sizeof(m_references[0]), offset);
                // Not looked up yet, since the object may be defined later in the stream; Parse
                // checks the whole list at the end.
                m_references.emplace_back(ref.id, offset);
                return ref;
            }
            // The kind byte stands in the record itself, ahead of the value, because the declared
            // type does not give it.
            case RecordType::MemberPrimitiveTyped: return ReadPrimitive(ReadPrimitiveType());
            default:
                if (!IsObjectRecord(type)) Fail(offset, Misplaced(type, "where a value was expected"));
                // Top-level objects are read at depth 0, so 16 records may sit inside one another
                // below one of them and the next level fails. This bounds the recursion through
                // ReadObject.
                if (m_depth >= kMaxNesting) Fail(offset, "records nest deeper than " + std::to_string(kMaxNesting));
                ++m_depth;
                Value ref;
                ref.kind = Value::Kind::Reference;
                // The inline record becomes an ordinary object of the graph and the value merely
                // refers to it, so readers of the graph see no difference from a MemberReference.
                // It has registered its own id, so nothing is added to m_references.
                ref.id = ReadObject(type, offset);
                --m_depth;
                return ref;
            }
        }
    }

    std::int32_t ReadBinaryArray(std::size_t offset) {
        const std::int32_t id = PositiveId(offset, "array");
        ArrayObject array;
        const std::size_t shapeOffset = m_in.Offset();
        const std::uint8_t shape = m_in.U8();
        if (shape > std::uint8_t(BinaryArrayType::RectangularOffset)) Fail(shapeOffset, "unknown array shape " + std::to_string(shape));
        array.shape = BinaryArrayType(shape);
        const std::size_t rankOffset = m_in.Offset();
        const std::int32_t rank = m_in.I32();
        const bool rectangular = array.shape == BinaryArrayType::Rectangular ||
                                 array.shape == BinaryArrayType::RectangularOffset;
        // Only the rectangular shapes may have several dimensions; a jagged array is a
        // one-dimensional array whose items are arrays.
        if (rank < 1 || rank > kMaxArrayRank || (!rectangular && rank != 1)) {
            Fail(rankOffset, "array rank " + std::to_string(rank) + " does not suit its shape");
        }
        array.itemCount = 1;
        Charge(2 * std::size_t(rank) * sizeof(std::int32_t), offset);
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::size_t lengthOffset = m_in.Offset();
            array.lengths.push_back(m_in.Count("array length"));
            // Both factors fit in 32 bits, so the 64-bit product cannot overflow, provided it is
            // tested after every dimension. Lengths of 65536 and 65536 give 4294967296 and fail at
            // the second one.
            array.itemCount *= array.lengths.back();
            if (array.itemCount > std::numeric_limits<std::int32_t>::max()) Fail(lengthOffset, "array has too many items");
        }
        const bool offsets = array.shape == BinaryArrayType::SingleOffset ||
                             array.shape == BinaryArrayType::JaggedOffset ||
                             array.shape == BinaryArrayType::RectangularOffset;
        // The bounds follow all the lengths and are on the wire only for the offset shapes.
        // Filling in 0 for the others keeps one entry per dimension in both vectors.
        for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(offsets ? m_in.I32() : 0);
        array.element.type = ReadBinaryType();
        ReadAdditionalInfo(array.element);
        return ReadItems(id, RecordType::BinaryArray, offset, std::move(array));
    }

    // The short array records imply one dimension, a lower bound of 0 and, except for primitives,
    // the element kind. Spelling these out gives the same ArrayObject a BinaryArray record would,
    // so ReadItems serves both.
    std::int32_t ReadSingleArray(RecordType type, std::size_t offset) {
        const std::int32_t id = PositiveId(offset, "array");
        ArrayObject array;
        array.lengths.push_back(m_in.Count("array length"));
        array.lowerBounds.push_back(0);
        array.itemCount = array.lengths.back();
        if (type == RecordType::ArraySinglePrimitive) {
            array.element.type = BinaryType::Primitive;
            array.element.primitive = ReadPrimitiveType();
        } else {
            array.element.type = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
        return ReadItems(id, type, offset, std::move(array));
    }

    // Reads the items once the array's header is known. Primitive items end up in raw and all
    // others in items, so one of the two vectors stays empty.
    std::int32_t ReadItems(std::int32_t id, RecordType type, std::size_t offset, ArrayObject array) {
        // Registered before the items, so the array comes ahead of any object written inside it in
        // stream order.
        const std::uint32_t slot = Register(id, type, offset);
        if (array.element.type == BinaryType::Primitive) {
            const PrimitiveType primitive = array.element.primitive;
            if (const std::size_t size = PrimitiveSize(primitive)) {
                // Tested before anything is charged or copied. The product is taken in 64 bits,
                // where a 31-bit count times at most 8 bytes fits: 1000 Int32 items need 4000
                // bytes still in the stream.
                if (std::uint64_t(array.itemCount) * size > m_in.Remaining()) {
                    Fail(offset, "array of " + std::to_string(array.itemCount) + " " +
                                     std::string(PrimitiveTypeName(primitive)) + " items is longer than the stream");
                }
                Charge(std::size_t(array.itemCount) * size, offset);
                std::span<const std::uint8_t> raw = m_in.Bytes(array.itemCount * size, "array items");
                if (primitive == PrimitiveType::Boolean) {
                    for (std::uint8_t b : raw) {
                        if (b > 1) Fail(offset, "boolean item " + std::to_string(b) + " is neither 0 nor 1");
                    }
                }
                array.raw.assign(raw.begin(), raw.end());
            } else {
                // Char and Decimal items vary in length; each takes a byte at least, so the loop is bounded.
                // They are checked here and kept as raw bytes.
                const std::size_t start = m_in.Offset();
                // The decoded values are dropped; the loop only checks them and finds where the
                // items end. Decimal items therefore do not enter Graph::decimals, which holds the
                // texts of single values.
                for (std::int64_t i = 0; i < array.itemCount; ++i) {
                    if (primitive == PrimitiveType::Char) {
                        ReadChar();
                    } else {
                        m_in.String();
                    }
                }
                std::span<const std::uint8_t> raw = m_in.Since(start);
                Charge(raw.size(), offset);
                array.raw.assign(raw.begin(), raw.end());
            }
        } else {
            // Every record takes a byte at least and a run of nulls covers at most the items left, so this loop
            // ends within the stream whatever the declared length.
            std::int64_t left = array.itemCount;
            while (left > 0) {
                // Charged per record read, not per declared item, so a long run of nulls costs one
                // Value.
                Charge(sizeof(Value), m_in.Offset());
                Value item = ReadRecordValue(left);
                // A null counts for its whole run and anything else for one item. The items vector
                // can thus be shorter than itemCount, and an item's position is the sum of the
                // counts before it, not its place in the vector.
                left -= item.IsNull() ? item.count : 1;
                array.items.push_back(item);
            }
        }
        m_graph.objects[slot].body = std::move(array);
        return id;
    }

    // A guess at what one entry of a hash table costs: node, hash and bucket.
    static constexpr std::size_t kIndexEntryBytes = 48;

    ByteReader m_in;
    Graph m_graph;
    std::size_t m_charged = 0;
    std::size_t m_rootOffset = 0;
    // Counts the inline records open at the moment; ReadRecordValue alone changes it.
    int m_depth = 0;
    std::unordered_set<std::int32_t> m_libraryIds;
    std::unordered_map<std::int32_t, std::uint32_t> m_classOfObject;   // object id to the class layout it used
    std::vector<std::pair<std::int32_t, std::size_t>> m_references;    // id referred to, offset of the reference
};

}  // namespace

Result<Graph> Read(std::span<const std::uint8_t> stream) {
    if (stream.size() > kMaxStreamBytes) {
        // The offset is 0 because nothing has been read yet.
        return Error {0, "stream of " + std::to_string(stream.size()) + " bytes is over the limit of " +
                             std::to_string(kMaxStreamBytes)};
    }
    try {
        return Parser(stream).Parse();
    } catch (const DecodeFailure& failure) {
        // Only DecodeFailure becomes an Error; any other exception passes on to the caller.
        return failure.error;
    }
}

}  // namespace nrbf
