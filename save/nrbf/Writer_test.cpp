/*
 * Checks the bytes Writer produces in three ways: against literal bytes, against a whole stored
 * stream, and by reading the output back and comparing layouts. The tests declare classes as
 * MemberDecl and ClassDecl tables and write the values in a callback, in the order the members are
 * declared. Where the structure matters, Read turns the bytes into a Graph whose members lead to
 * other objects by id. String lengths and null runs are also compared as raw bytes, because a
 * graph does not show how a length was encoded.
 */
#include "save/nrbf/Writer.h"

#include "save/nrbf/Reader.h"
#include "save/nrbf/TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nrbf {
namespace {

using nrbf::fixtures::Hex;
using nrbf::fixtures::ReadFileBytes;
using nrbf::fixtures::VectorsDir;

constexpr std::string_view kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr MemberDecl kIntListMembers[] = {
    {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32},
};
constexpr ClassDecl kIntList {kIntListName, true, kIntListMembers};

// A string's length goes before it in 7-bit groups, low group first, the top bit marking that another follows:
// 128 is the first length that needs a second byte, 16384 the first that needs a third.
struct LengthCase {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

class StringLengthPrefix : public ::testing::TestWithParam<LengthCase> {};

TEST_P(StringLengthPrefix, UsesAsManyBytesAsTheLengthNeedsAndReadsBack) {
    static constexpr MemberDecl kMembers[] = {{"text", BinaryType::String}};
    static constexpr ClassDecl kHolder {"TestData.Holder", false, kMembers};
    // A run of one letter can be found with a plain search, since nothing else in the stream
    // repeats it this often.
    const std::string text(GetParam().length, 'x');
    const std::vector<std::uint8_t> written =
        Writer("Lib").Write(kHolder, [&](Writer& w) { w.String(std::string_view(text)); });

    const auto at = std::search(written.begin(), written.end(), text.begin(), text.end());
    ASSERT_NE(at, written.end());
    const std::ptrdiff_t size = std::ptrdiff_t(GetParam().prefix.size());
    // The slice below starts size bytes before the text and the last check reads one byte further
    // back; both must lie inside the vector.
    ASSERT_GE(at - written.begin(), size + 1);
    EXPECT_EQ(std::vector<std::uint8_t>(at - size, at), GetParam().prefix);
    // The slice alone would accept the tail of a longer prefix: for length 127, the bytes 0x80
    // 0x7F would pass on their second byte.
    EXPECT_NE(*(at - size - 1) & 0x80, 0x80) << "the byte before the prefix must not belong to it";

    Result<Graph> read = Read(written);
    ASSERT_TRUE(read) << read.GetError().ToString();
    const Graph& graph = read.Value();
    // The member holds only an id; the text sits in a string object of its own.
    const Value& member = std::get<ClassObject>(graph.Find(graph.rootId)->body).members[0];
    EXPECT_EQ(std::get<StringObject>(graph.Find(member.id)->body).text, text);
}

// The lengths lie on both sides of each change in prefix size. 129 is 1 * 128 + 1, so its low
// group 1 becomes 0x81 and 0x01 follows; 16383 is two groups of seven ones, 0xFF 0x7F. The length
// is also the test's name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(Writer, StringLengthPrefix, ::testing::Values(
    LengthCase {127, {0x7F}},
    LengthCase {128, {0x80, 0x01}},
    LengthCase {129, {0x81, 0x01}},
    LengthCase {16383, {0xFF, 0x7F}},
    LengthCase {16384, {0x80, 0x80, 0x01}}),
    [](const auto& info) { return std::to_string(info.param.length); });

TEST(WriterMatchesStandardWriter, ListOfIntsByteForByte) {
    const std::int32_t items[] = {1, 2, 3, 5, 8};
    // A .NET list that starts with room for 4 doubles its array at the fifth add, hence a length
    // of 8 for five items.
    const std::vector<std::uint8_t> written = Writer("unused").Write(kIntList, [&](Writer& w) {
        w.Int32Array(items, 8);
        w.Primitive(std::int32_t(5));   // _size
        w.Primitive(std::int32_t(5));   // _version: five adds
    });
    // The whole stream is compared, ids included, so handing out ids in another order fails here
    // even if the result still reads back.
    EXPECT_EQ(written, ReadFileBytes(VectorsDir() / "list-int32.bin"));
}

// The shape of a list of class objects as records: the list's layout, its items array, the records of the
// items. Ids and library ids are left out: they are numbers, not layout.
std::string ListLayout(const Graph& g, std::int32_t listId) {
    auto typeText = [](const TypeInfo& t) {
        return std::string(BinaryTypeName(t.type)) + "/" + std::string(PrimitiveTypeName(t.primitive)) + "/" +
               t.className;
    };
    auto layout = [&](const ClassInfo& c) {
        std::string text = c.name + (c.libraryId ? " (library)" : " (system)") + " {";
        for (const MemberInfo& m : c.members) text += " " + m.name + ":" + typeText(m.type);
        return text + " }";
    };
    const Object& list = *g.Find(listId);
    // Members are taken by position, 0 as the items array and 1 as the size, so listId must name
    // an object laid out like a list.
    const ClassObject& body = std::get<ClassObject>(list.body);
    std::string text = std::string(RecordTypeName(list.record)) + " " + layout(g.classes[body.classIndex]) + "\n";
    const Object& array = *g.Find(body.members[0].id);
    const ArrayObject& items = std::get<ArrayObject>(array.body);
    text += std::string(RecordTypeName(array.record)) + " shape " + std::to_string(int(items.shape)) + " length " +
            std::to_string(items.itemCount) + " of " + typeText(items.element) + ":";
    // A null entry carries the length of its run, so one record for two nulls gives "null*2",
    // while two separate records give two entries.
    for (const Value& item : items.items) {
        text += item.IsNull() ? " null*" + std::to_string(item.count) : " ref";
    }
    text += "\n";
    for (const Value& item : items.items) {
        if (item.IsNull()) continue;
        const Object& element = *g.Find(item.id);
        text += std::string(RecordTypeName(element.record)) + " " +
                layout(g.classes[std::get<ClassObject>(element.body).classIndex]) + "\n";
    }
    // Only the size is printed by value; _version enters the text through its name and type alone.
    return text + "size " + std::to_string(body.members[1].bits) + "\n";
}

TEST(WriterMatchesStandardWriter, ListOfUserClassWithNullSlots) {
    // The standard writer's stream: a GameData whose "entities" member is a list of two Entity objects with
    // capacity 4.
    Result<Graph> theirs = Read(ReadFileBytes(VectorsDir() / "game-data.bin"));
    ASSERT_TRUE(theirs) << theirs.GetError().ToString();
    const std::int32_t theirList = std::get<ClassObject>(theirs.Value().Find(theirs.Value().rootId)->body).members[1].id;

    constexpr std::string_view kLibrary = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    constexpr std::string_view kListName =
        "System.Collections.Generic.List`1[[TestData.Entity, Program, Version=0.0.0.0, Culture=neutral, "
        "PublicKeyToken=null]]";
    static constexpr MemberDecl kEntityMembers[] = {
        {"entityName", BinaryType::String},
        {"level", BinaryType::Primitive, PrimitiveType::Int32},
        {"xp", BinaryType::Primitive, PrimitiveType::UInt64},
    };
    static constexpr ClassDecl kEntity {"TestData.Entity", false, kEntityMembers};
    static constexpr MemberDecl kListMembers[] = {
        {"_items", BinaryType::Class, PrimitiveType::None, "TestData.Entity[]"},
        {"_size", BinaryType::Primitive, PrimitiveType::Int32},
        {"_version", BinaryType::Primitive, PrimitiveType::Int32},
    };
    static constexpr ClassDecl kList {kListName, true, kListMembers};
    static constexpr MemberDecl kGameDataMembers[] = {
        {"map", BinaryType::Class, PrimitiveType::None, "TestData.Map"},
        {"entities", BinaryType::SystemClass, PrimitiveType::None, kListName},
    };
    static constexpr ClassDecl kGameData {"TestData.GameData", false, kGameDataMembers};

    // ListLayout prints no values of the items' members, so empty and zero ones will do, but their
    // order must follow kEntityMembers.
    auto entity = [](Writer& w) {
        w.String(std::string_view(""));
        w.Primitive(std::int32_t(0));
        w.Primitive(std::uint64_t(0));
    };
    // The map member can be null because the comparison starts at the list and ignores the rest of
    // the root.
    const std::vector<std::uint8_t> written = Writer(kLibrary).Write(kGameData, [&](Writer& w) {
        w.Null();
        w.Object(kList, [&](Writer& w) {
            // Two objects go into four slots; filling the other two with nulls is left to
            // ClassArray.
            w.ClassArray(kEntity, 4, [&](Writer& w) {
                w.Object(kEntity, entity);
                w.Object(kEntity, entity);
            });
            w.Primitive(std::int32_t(2));
            w.Primitive(std::int32_t(2));
        });
    });
    Result<Graph> ours = Read(written);
    ASSERT_TRUE(ours) << ours.GetError().ToString();
    const std::int32_t ourList = std::get<ClassObject>(ours.Value().Find(ours.Value().rootId)->body).members[1].id;

    EXPECT_EQ(ListLayout(ours.Value(), ourList), ListLayout(theirs.Value(), theirList));
}

struct NullRunCase {
    // Ends up in the test's name, so it may hold only letters, digits and underscores and must be
    // unique.
    const char* name;
    std::int32_t length;
    int objects;           // leading items that are objects; the rest are null
    const char* nullRecords;   // hex of what follows the object references
};

class NullRuns : public ::testing::TestWithParam<NullRunCase> {};

TEST_P(NullRuns, AreFoldedAsTheStandardWriterFoldsThem) {
    // The class name takes part in the offset sum below: "Item" and its length byte are the 5,
    // which puts the first item 24 bytes after the start of the array record. A longer name moves
    // it.
    static constexpr ClassDecl kItem {"Item", false, {}};
    static constexpr MemberDecl kHolderMembers[] = {{"items", BinaryType::Class, PrimitiveType::None, "Item[]"}};
    static constexpr ClassDecl kHolder {"Holder", false, kHolderMembers};
    const NullRunCase& c = GetParam();
    const std::vector<std::uint8_t> written = Writer("L").Write(kHolder, [&](Writer& w) {
        w.ClassArray(kItem, c.length, [&](Writer& w) {
            for (int i = 0; i < c.objects; ++i) w.Object(kItem, [](Writer&) {});
        });
    });
    Result<Graph> graph = Read(written);
    ASSERT_TRUE(graph) << graph.GetError().ToString();
    const std::int32_t arrayId = std::get<ClassObject>(graph.Value().Find(1)->body).members[0].id;
    // The array record: 07, id, shape, rank, length, item kind, "Item", library id; then its items.
    const std::size_t itemsAt = graph.Value().Find(arrayId)->offset + 1 + 4 + 1 + 4 + 4 + 1 + 5 + 4;
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < c.objects; ++i) {
        // 9 marks a reference, followed by the id as four little-endian bytes. The items are
        // expected to take the ids right after the array's, in order.
        const std::vector<std::uint8_t> ref = {9, std::uint8_t(arrayId + 1 + i), 0, 0, 0};
        expected.insert(expected.end(), ref.begin(), ref.end());
    }
    const std::vector<std::uint8_t> nulls = Hex(c.nullRecords);
    expected.insert(expected.end(), nulls.begin(), nulls.end());
    ASSERT_GE(written.size(), itemsAt + expected.size());
    const std::vector<std::uint8_t> items(written.begin() + itemsAt, written.begin() + itemsAt + expected.size());
    EXPECT_EQ(items, expected);
}

// The cases stand at the borders between the null records: a single null is 0a, runs up to 255 are
// 0d with a one-byte count, and 256 no longer fits a byte, so 0e carries it as four little-endian
// bytes.
INSTANTIATE_TEST_SUITE_P(Writer, NullRuns, ::testing::Values(
    NullRunCase {"one_null", 2, 1, "0a"},
    NullRunCase {"two_nulls", 3, 1, "0d 02"},
    NullRunCase {"all_255_null", 255, 0, "0d ff"},
    NullRunCase {"256_nulls", 257, 1, "0e 00010000"},
    NullRunCase {"none", 2, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nrbf
