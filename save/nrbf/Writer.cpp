/*
 * Turns caller-supplied bodies into a byte stream by calling them back with the writer itself.
 * WriteRoot resets the state, writes the root at once and then works through a queue that grows as
 * references are met, until it is empty. While a body runs, the top entry of m_frames tracks which
 * member or item comes next. The value methods go through Expect, or count a null directly in an
 * array, before they write, so position and output stay in step. Ids come from one counter, so the
 * order of calls determines the numbers in the stream.
 */
#include "save/nrbf/Writer.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace nrbf {
namespace {

// A system class can need the library too: a member of kind Class is described by its class name
// and a library id, and that id must already be defined. Only the direct members matter, because
// other classes are checked when their own records are written.
bool NeedsLibrary(const ClassDecl& type) {
    if (!type.system) return true;
    for (const MemberDecl& member : type.members) {
        if (member.type == BinaryType::Class) return true;
    }
    return false;
}

// An Object member takes anything that is not an inline primitive. Otherwise the kinds must be
// equal, and the primitive type is compared only when the caller gives one: an Int32 array is
// refused for a member declared as an array of bytes. It is used only inside asserts, hence
// maybe_unused.
[[maybe_unused]] bool Allows(const MemberDecl& member, BinaryType kindOnWire, PrimitiveType primitive) {
    if (member.type == BinaryType::Object) return kindOnWire != BinaryType::Primitive;
    if (member.type != kindOnWire) return false;
    return primitive == PrimitiveType::None || member.primitive == primitive;
}

}  // namespace

void* Writer::BodyArena::Allocate(std::size_t size, std::size_t alignment) {
    assert(size <= kBlockBytes && alignment <= alignof(std::max_align_t));
    // Rounds up to the next multiple: 13 bytes used with alignment 8 gives (13 + 7) / 8 * 8 = 16.
    m_used = (m_used + alignment - 1) / alignment * alignment;
    // A body is not split across blocks, so the rest of this block stays unused. Earlier bodies
    // keep their addresses, since growing m_blocks moves the pointers and not the blocks.
    if (m_block < m_blocks.size() && m_used + size > kBlockBytes) {
        ++m_block;
        m_used = 0;
    }
    // Reached only when no block from an earlier stream is left to reuse.
    if (m_block == m_blocks.size()) m_blocks.push_back(std::make_unique<std::byte[]>(kBlockBytes));
    void* room = m_blocks[m_block].get() + m_used;
    m_used += size;
    return room;
}

const std::vector<std::uint8_t>& Writer::WriteRoot(const ClassDecl& root, Body members) {
    // Clearing keeps the capacity of the vectors. m_shared and m_layouts hold views of class
    // names, and m_pending points into m_bodies, so all of them must be emptied before another
    // graph is written.
    m_out.clear();
    m_out.reserve(64 * 1024);
    m_nextId = 1;
    m_libraryId = 0;
    m_lastShared.reset();
    m_shared.clear();
    m_layouts.clear();
    m_pending.clear();
    m_bodies.Reset();

    const std::int32_t rootId = NewId();
    U8(std::uint8_t(RecordType::SerializedStreamHeader));
    I32(rootId);
    I32(-1);   // no header objects
    I32(1);    // format version 1.0
    I32(0);
    // The root body runs right here, so it can be borrowed from the caller without being copied
    // into the arena.
    WriteClassRecord(rootId, root, members);
    // Written records add to the list while it is walked: each entry is copied out before it runs.
    for (std::size_t next = 0; next < m_pending.size(); ++next) WritePending(Pending(m_pending[next]));
    U8(std::uint8_t(RecordType::MessageEnd));
    assert(m_frames.empty());
    return m_out;
}

void Writer::WritePending(const Pending& p) {
    switch (p.kind) {
    case Kind::Object: WriteClassRecord(p.id, *p.type, p.body); break;
    case Kind::Int32Array:
        U8(std::uint8_t(RecordType::ArraySinglePrimitive));
        I32(p.id);
        I32(p.length);
        U8(std::uint8_t(PrimitiveType::Int32));
        for (std::int32_t value : p.ints) I32(value);
        // Fills the unwritten tail with zeros: length 8 with 5 ints adds 12 bytes. The subtraction
        // relies on ints not being longer than length, which Int32Array asserts.
        m_out.resize(m_out.size() + (std::size_t(p.length) - p.ints.size()) * 4, 0);
        break;
    case Kind::StringArray:
        U8(std::uint8_t(RecordType::ArraySingleString));
        I32(p.id);
        I32(p.length);
        WriteItems(p.length, Kind::String, p.body);
        break;
    case Kind::ClassArray:
        // Must come before the tag byte, because the library is a record of its own, and before
        // m_libraryId is used below.
        WriteLibraryIfNeeded(*p.type);
        U8(std::uint8_t(RecordType::BinaryArray));
        I32(p.id);
        U8(std::uint8_t(BinaryArrayType::Single));
        I32(1);   // rank
        I32(p.length);
        U8(std::uint8_t(p.type->system ? BinaryType::SystemClass : BinaryType::Class));
        Text(p.type->name);
        if (!p.type->system) I32(m_libraryId);
        WriteItems(p.length, Kind::Object, p.body);
        break;
    default: assert(false && "only records and arrays are written later");
    }
}

// A string takes a fresh id although no reference to it is written, and equal texts are written
// again each time.
void Writer::String(std::string_view text) {
    Expect(Kind::String);
    const std::int32_t id = NewId();
    U8(std::uint8_t(RecordType::BinaryObjectString));
    I32(id);
    Text(text);
}

void Writer::String(const std::optional<std::string>& text) {
    if (text) {
        String(std::string_view(*text));
    } else {
        Null();
    }
}

void Writer::Null() {
    assert(!m_frames.empty());
    Frame& frame = m_frames.back();
    // In an array a null is only counted. It skips Expect, which would flush the run; the next
    // real item or the end of WriteItems writes the run out.
    if (!frame.type) {
        assert(std::int64_t(frame.next) < frame.length);
        ++frame.next;
        ++frame.pendingNulls;
        return;
    }
    Expect(Kind::Null);
    U8(std::uint8_t(RecordType::ObjectNull));
}

// The id is taken now and the record written later, which is why ids follow the order of
// reference. Only the address of `type` is queued, so it must outlive the whole Write.
void Writer::ObjectBody(const ClassDecl& type, Body members) {
    Expect(Kind::Object);
    const std::int32_t id = NewId();
    Reference(id);
    m_pending.push_back({Kind::Object, id, &type, {}, 0, members});
}

// The record goes straight into the parent's member position, with its own frame on top. With the
// counter at 5 the object gets id -5 and the next id is 6.
void Writer::ValueObjectBody(const ClassDecl& type, Body members) {
    Expect(Kind::ValueObject);
    // Value types are numbered from the same counter but negative, and are never looked up again.
    const std::int32_t id = -m_nextId++;
    WriteClassRecord(id, type, members);
}

void Writer::Int32Array(std::span<const std::int32_t> items, std::int32_t length) {
    Expect(Kind::Int32Array);
    assert(items.size() <= std::size_t(length));
    bool isNew = true;
    const std::int32_t id = length == 0 ? SharedId({Kind::Int32Array, {}}, isNew) : NewId();
    Reference(id);
    // Later references to a shared empty array find isNew false and write only the reference, so
    // its record appears once.
    if (isNew) m_pending.push_back({Kind::Int32Array, id, nullptr, items, length, {}});
}

void Writer::StringArrayBody(std::int32_t length, Body items) {
    Expect(Kind::StringArray);
    bool isNew = true;
    const std::int32_t id = length == 0 ? SharedId({Kind::StringArray, {}}, isNew) : NewId();
    Reference(id);
    if (isNew) m_pending.push_back({Kind::StringArray, id, nullptr, {}, length, items});
}

void Writer::ClassArrayBody(const ClassDecl& item, std::int32_t length, Body items) {
    Expect(Kind::ClassArray);
    bool isNew = true;
    // The item class name is part of the key, so empty arrays of different classes get separate
    // ids.
    const std::int32_t id = length == 0 ? SharedId({Kind::ClassArray, item.name}, isNew) : NewId();
    Reference(id);
    if (isNew) m_pending.push_back({Kind::ClassArray, id, &item, {}, length, items});
}

void Writer::Expect(Kind kind, PrimitiveType primitive) {
    assert(!m_frames.empty());
    Frame& frame = m_frames.back();
    if (!frame.type) {
        assert(kind == frame.items && std::int64_t(frame.next) < frame.length);
        // Nulls counted so far stand before this item, so their run has to reach the output before
        // the caller writes anything.
        FlushNulls(frame);
        ++frame.next;
        return;
    }
    assert(frame.next < frame.type->members.size());
    [[maybe_unused]] const MemberDecl& member = frame.type->members[frame.next];
    switch (kind) {
    case Kind::Primitive: assert(Allows(member, BinaryType::Primitive, primitive)); break;
    case Kind::String: assert(Allows(member, BinaryType::String, primitive)); break;
    case Kind::Null: assert(member.type != BinaryType::Primitive); break;
    case Kind::Object:
    case Kind::ValueObject:
        assert(Allows(member, BinaryType::Class, primitive) || Allows(member, BinaryType::SystemClass, primitive));
        break;
    case Kind::Int32Array: assert(Allows(member, BinaryType::PrimitiveArray, PrimitiveType::Int32)); break;
    case Kind::StringArray: assert(Allows(member, BinaryType::StringArray, primitive)); break;
    case Kind::ClassArray: assert(Allows(member, BinaryType::Class, primitive)); break;
    }
    ++frame.next;
}

// Picks the shortest form: nothing for 0, a plain null for 1, a one-byte count for 2 to 255 and a
// four-byte count from 256 on.
void Writer::FlushNulls(Frame& frame) {
    const std::uint32_t count = frame.pendingNulls;
    frame.pendingNulls = 0;
    if (count == 0) return;
    if (count == 1) {
        U8(std::uint8_t(RecordType::ObjectNull));
    } else if (count < 256) {
        U8(std::uint8_t(RecordType::ObjectNullMultiple256));
        U8(std::uint8_t(count));
    } else {
        U8(std::uint8_t(RecordType::ObjectNullMultiple));
        I32(std::int32_t(count));
    }
}

std::int32_t Writer::NewId() {
    m_lastShared.reset();
    return m_nextId++;
}

// Suppose the first empty Int32 array gets id 5. Asking again at once returns 5 and uses no
// number. If a string takes 6 in between, the next request still returns 5 but moves the counter
// from 7 to 8.
std::int32_t Writer::SharedId(SharedArray key, bool& isNew) {
    auto it = std::find_if(m_shared.begin(), m_shared.end(), [&](const auto& entry) { return entry.first == key; });
    isNew = it == m_shared.end();
    if (isNew) {
        const std::int32_t id = NewId();
        m_shared.emplace_back(key, id);
        // Set after NewId, which clears it.
        m_lastShared = key;
        return id;
    }
    if (m_lastShared != key) {
        ++m_nextId;
        m_lastShared = key;
    }
    return it->second;
}

void Writer::WriteLibraryIfNeeded(const ClassDecl& type) {
    // Zero means no library yet; ids start at 1, so a real one cannot be mistaken for it.
    if (m_libraryId != 0 || !NeedsLibrary(type)) return;
    m_libraryId = NewId();
    U8(std::uint8_t(RecordType::BinaryLibrary));
    I32(m_libraryId);
    Text(m_libraryName);
}

void Writer::WriteClassRecord(std::int32_t id, const ClassDecl& type, Body members) {
    const auto layout =
        std::find_if(m_layouts.begin(), m_layouts.end(), [&](const auto& entry) { return entry.first == type.name; });
    if (layout != m_layouts.end()) {
        U8(std::uint8_t(RecordType::ClassWithId));
        I32(id);
        I32(layout->second);
    } else {
        WriteLibraryIfNeeded(type);
        // Registered before the body runs, so a value object of the same class nested inside
        // already finds the layout.
        m_layouts.emplace_back(type.name, id);
        U8(std::uint8_t(type.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
        I32(id);
        Text(type.name);
        I32(std::int32_t(type.members.size()));
        // The format wants all names first, then all kinds, then the extra type details, so the
        // members are walked three times.
        for (const MemberDecl& member : type.members) Text(member.name);
        for (const MemberDecl& member : type.members) U8(std::uint8_t(member.type));
        for (const MemberDecl& member : type.members) {
            switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: U8(std::uint8_t(member.primitive)); break;
            case BinaryType::SystemClass: Text(member.className); break;
            case BinaryType::Class:
                Text(member.className);
                I32(m_libraryId);
                break;
            default: break;
            }
        }
        if (!type.system) I32(m_libraryId);
    }
    m_frames.push_back({&type});
    members(*this);
    // The body must have written each declared member, nulls included, because the record carries
    // no other mark of where it ends.
    assert(m_frames.back().next == type.members.size());
    m_frames.pop_back();
}

void Writer::WriteItems(std::int32_t length, Kind items, Body body) {
    m_frames.push_back({nullptr, 0, length, items});
    body(*this);
    Frame& frame = m_frames.back();
    // `next` counts nulls as well. For length 8, a body that wrote 3 items and then 1 null leaves
    // next at 4 and one null pending; adding the 4 missing items gives a single run of 5.
    frame.pendingNulls += std::uint32_t(length - std::int64_t(frame.next));
    FlushNulls(frame);
    m_frames.pop_back();
}

void Writer::Reference(std::int32_t id) {
    U8(std::uint8_t(RecordType::MemberReference));
    I32(id);
}

void Writer::I32(std::int32_t value) { Bits(std::uint32_t(value), 4); }

void Writer::Bits(std::uint64_t value, std::size_t size) {
    // Shifting puts the low byte first whatever the byte order of the machine: 1 in four bytes
    // becomes 01 00 00 00.
    for (std::size_t i = 0; i < size; ++i) m_out.push_back(std::uint8_t(value >> (8 * i)));
}

void Writer::Text(std::string_view text) {
    assert(text.size() <= std::size_t(std::numeric_limits<std::int32_t>::max()));
    auto length = std::uint32_t(text.size());
    // The length goes out in groups of 7 bits, lowest first, with the high bit set while more
    // follow: 300 becomes ac 02. It counts bytes, not characters.
    while (length >= 0x80) {
        U8(std::uint8_t(length | 0x80));
        length >>= 7;
    }
    U8(std::uint8_t(length));
    m_out.insert(m_out.end(), text.begin(), text.end());
}

}  // namespace nrbf
