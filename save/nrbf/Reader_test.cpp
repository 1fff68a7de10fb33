/*
 * Runs the reader over recorded files and hand-written byte streams, checking both the graphs it
 * builds and the errors it reports. Recorded streams go through two parameterized checks, a full
 * parse and a cut at each length, and some are then opened again so that chosen members and array
 * items can be compared. Damaged streams are written as hex text, turned into bytes by Hex, and
 * matched by message and byte offset. The last group builds streams just inside or outside the
 * nesting, size and memory limits. Object ids are the links throughout: a member or item holds an
 * id, and Find turns that id into the object.
 */
#include "save/nrbf/Reader.h"

#include "save/nrbf/TestBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace nrbf {
namespace {

using ::testing::HasSubstr;
using nrbf::fixtures::Hex;
using nrbf::fixtures::ReadFileBytes;
using nrbf::fixtures::VectorsDir;

// These three helpers dereference what Find returns without a check, so the id must exist in the
// graph. A body of another kind makes std::get throw, which fails the test instead of reading the
// wrong type.
const ClassObject& ClassOf(const Graph& g, std::int32_t id) { return std::get<ClassObject>(g.Find(id)->body); }
const ArrayObject& ArrayOf(const Graph& g, std::int32_t id) { return std::get<ArrayObject>(g.Find(id)->body); }
const std::string& TextOf(const Graph& g, std::int32_t id) { return std::get<StringObject>(g.Find(id)->body).text; }

// Here i counts items, not bytes: item 3 is read from bytes 12 to 15 of raw. The copy avoids
// reading an int through a byte pointer that may not be aligned for it. There is no bounds check,
// so i must lie inside the array.
std::int32_t Int32At(const ArrayObject& array, std::size_t i) {
    std::int32_t value;
    std::memcpy(&value, array.raw.data() + 4 * i, 4);
    return value;
}

// --- Streams of the standard writer ------------------------------------------------------------------------

struct VectorCase {
    // Name inside the vectors directory. The test name is made from it as well, so two files must
    // still differ once the extension and the dashes are gone.
    const char* file;
    std::size_t staleBytes;   // after the message end
    // Kind of record expected for the object that the header names as root.
    RecordType root;
};

class StandardStream : public ::testing::TestWithParam<VectorCase> {};

TEST_P(StandardStream, ParsesToItsMessageEnd) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(VectorsDir() / GetParam().file);
    Result<Graph> graph = Read(bytes);
    // The assertion has to come before Value(), which throws when the result holds an error.
    ASSERT_TRUE(graph) << graph.GetError().ToString();
    // The end is where the message stops, not the size of the file: with 7 stale bytes, a reader
    // that ran on to the end of the file would fail here.
    EXPECT_EQ(graph.Value().end, bytes.size() - GetParam().staleBytes);
    ASSERT_NE(graph.Value().Find(graph.Value().rootId), nullptr);
    EXPECT_EQ(graph.Value().Find(graph.Value().rootId)->record, GetParam().root);
}

// Parses each proper prefix of the message, starting with the empty one. The loop stops short of
// `end` because a prefix of that length is the whole message and parses.
TEST_P(StandardStream, EveryTruncationBeforeTheEndIsAnError) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(VectorsDir() / GetParam().file);
    const std::size_t end = bytes.size() - GetParam().staleBytes;
    for (std::size_t length = 0; length < end; ++length) {
        Result<Graph> graph = Read(std::span(bytes).first(length));
        ASSERT_FALSE(graph) << "cut at " << length;
        // An error may point at the cut itself, where the next byte was wanted, but not beyond the
        // bytes that were handed in.
        EXPECT_LE(graph.GetError().offset, length);
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, StandardStream,
    ::testing::Values(VectorCase {"list-int32.bin", 0, RecordType::SystemClassWithMembersAndTypes},
                      VectorCase {"arraylist.bin", 0, RecordType::SystemClassWithMembersAndTypes},
                      VectorCase {"game-data.bin", 0, RecordType::ClassWithMembersAndTypes},
                      VectorCase {"string-array.bin", 0, RecordType::ArraySingleString},
                      VectorCase {"empty-string.bin", 0, RecordType::ClassWithMembersAndTypes},
                      VectorCase {"binary-arrays.bin", 0, RecordType::ClassWithMembersAndTypes},
                      VectorCase {"primitives.bin", 7, RecordType::ClassWithMembersAndTypes},
                      VectorCase {"legacy-list-int.bin", 0, RecordType::ClassWithMembersAndTypes}),
    [](const auto& info) {
        // Test names may not contain dots or dashes, so "list-int32.bin" becomes "listint32".
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

TEST(StandardStreamContent, ListOfIntsKeepsCapacitySizeAndItems) {
    Result<Graph> graph = Read(ReadFileBytes(VectorsDir() / "list-int32.bin"));
    ASSERT_TRUE(graph);
    const Graph& g = graph.Value();
    const ClassObject& list = ClassOf(g, g.rootId);
    const ClassInfo& info = g.classes[list.classIndex];
    EXPECT_THAT(info.name, HasSubstr("System.Collections.Generic.List`1[[System.Int32, mscorlib"));
    ASSERT_EQ(info.members.size(), 3u);
    EXPECT_EQ(info.members[0].type.type, BinaryType::PrimitiveArray);
    // The member holds only the id of the backing array. That array has 8 slots while the size
    // member says 5, so index 4 below is the last item in use.
    const ArrayObject& items = ArrayOf(g, list.members[0].id);
    EXPECT_EQ(items.itemCount, 8);
    EXPECT_EQ(Int32At(items, 3), 5);
    EXPECT_EQ(Int32At(items, 4), 8);
    // Primitive values are kept as unsigned bits whatever their type, hence the unsigned literal.
    EXPECT_EQ(list.members[1].bits, 5u);
}

TEST(StandardStreamContent, PrimitivesOfEveryKind) {
    Result<Graph> graph = Read(ReadFileBytes(VectorsDir() / "primitives.bin"));
    ASSERT_TRUE(graph);
    const Graph& g = graph.Value();
    const ClassObject& root = ClassOf(g, g.rootId);
    ASSERT_EQ(root.members.size(), 14u);
    EXPECT_EQ(root.members[0].primitive, PrimitiveType::Boolean);
    EXPECT_EQ(root.members[0].bits, 1u);
    EXPECT_EQ(root.members[1].bits, 0x4bu);   // byte
    EXPECT_EQ(root.members[11].primitive, PrimitiveType::Decimal);
    // This decimal has 28 digits and does not fit in the 64-bit style of the other values, so
    // `bits` serves here as the key of its text in g.decimals.
    EXPECT_EQ(g.decimals.at(root.members[11].bits), "4310865659943.575646355933126");
    EXPECT_EQ(root.members[12].primitive, PrimitiveType::DateTime);
}

TEST(StandardStreamContent, SharedStringAndNullRunInAClassArray) {
    Result<Graph> graph = Read(ReadFileBytes(VectorsDir() / "game-data.bin"));
    ASSERT_TRUE(graph);
    const Graph& g = graph.Value();
    // Follows two links: member 1 of the root leads to the list, and member 0 of the list leads to
    // its backing array.
    const ClassObject& list = ClassOf(g, ClassOf(g, g.rootId).members[1].id);
    const ArrayObject& items = ArrayOf(g, list.members[0].id);
    ASSERT_EQ(items.items.size(), 3u);   // two references and one run of two nulls
    EXPECT_TRUE(items.items[2].IsNull());
    // Entries are not slots: the two references and this run fill 1 + 1 + 2 = 4 slots with 3
    // entries.
    EXPECT_EQ(items.items[2].count, 2u);
    const ClassObject& first = ClassOf(g, items.items[0].id);
    const ClassObject& second = ClassOf(g, items.items[1].id);
    // The second object was stored as ClassWithId, which carries no layout of its own, so both
    // objects must point at the same class entry.
    EXPECT_EQ(first.classIndex, second.classIndex);
    EXPECT_EQ(g.Find(items.items[1].id)->record, RecordType::ClassWithId);
    EXPECT_EQ(first.members[0].id, second.members[0].id);   // one string object, referred to twice
    EXPECT_EQ(TextOf(g, first.members[0].id), "");
}

TEST(StandardStreamContent, ArraysWithRanksAndLowerBounds) {
    Result<Graph> graph = Read(ReadFileBytes(VectorsDir() / "binary-arrays.bin"));
    ASSERT_TRUE(graph);
    const Graph& g = graph.Value();
    const ClassObject& root = ClassOf(g, g.rootId);
    const ArrayObject& rectOffset = ArrayOf(g, root.members[1].id);
    EXPECT_EQ(rectOffset.shape, BinaryArrayType::RectangularOffset);
    EXPECT_EQ(rectOffset.lengths, (std::vector<std::int32_t> {5, 5}));
    EXPECT_EQ(rectOffset.lowerBounds, (std::vector<std::int32_t> {1, 1}));
    // Items are stored flat with the last dimension running fastest, so index 24 = 4 * 5 + 4 is
    // the last of the 5 by 5 items. The lower bounds change the indices a user sees, not this
    // position.
    EXPECT_EQ(Int32At(rectOffset, 24), 44);
    const ArrayObject& jagged = ArrayOf(g, root.members[2].id);
    EXPECT_EQ(jagged.element.type, BinaryType::PrimitiveArray);
    ASSERT_EQ(jagged.items.size(), 5u);
    // In a jagged array the items are references to separate arrays, each with its own length.
    EXPECT_EQ(ArrayOf(g, jagged.items[4].id).itemCount, 6);
}

// --- Damaged and hostile streams ---------------------------------------------------------------------------

constexpr const char* kHeader = "00 01000000 ffffffff 01000000 00000000 ";

struct BadCase {
    const char* name;
    std::string stream;
    // Only a part of the expected message, whereas the offset below must match exactly.
    const char* message;
    std::size_t offset;
};

class BadStream : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStream, IsRefusedWithItsOffset) {
    Result<Graph> graph = Read(Hex(GetParam().stream));
    ASSERT_FALSE(graph);
    // Message and offset are checked together, since a stream can be refused at the right place
    // for the wrong reason, or the other way round.
    EXPECT_THAT(graph.GetError().message, HasSubstr(GetParam().message));
    EXPECT_EQ(graph.GetError().offset, GetParam().offset);
}

// A std::string, so that the cases can append literals with +, which two character pointers do not
// allow.
const std::string H = kHeader;
// A system class "C" with one Int32 member "v", object 1, value 7.
const std::string kClassC = "04 01000000 01\"C\" 01000000 01\"v\" 00 08 07000000 ";

// The header takes 1 + 4 * 4 = 17 bytes, so 17 is the start of the first record. Offsets inside a
// record add up its fields: in dangling_reference, 17 + 1 tag + 4 id + 2 class name + 4 count + 2
// member name + 1 kind = 31, the reference record. Some checks point at the start of the record
// instead, as member_count_huge does. The missing root is reported at 1, the root id in the
// header. In too_many_items each length is valid alone, but 65535 * 65535 exceeds 31 bits, so the
// second length is blamed.
INSTANTIATE_TEST_SUITE_P(Reader, BadStream, ::testing::Values(
    BadCase {"empty", "", "stream ends inside a byte", 0},
    BadCase {"no_header", "0b", "no header record", 0},
    BadCase {"version_2", "00 01000000 ffffffff 02000000 00000000 0b", "unsupported format version 2.0", 9},
    BadCase {"no_message_end", H + kClassC, "stream ends inside a byte", 36},
    BadCase {"unknown_record", H + "14", "unknown record type 20", 17},
    BadCase {"method_call", H + "15", "record MethodCall where an object", 17},
    BadCase {"reference_at_top_level", H + "09 01000000", "record MemberReference where an object", 17},
    BadCase {"missing_root", H + "06 02000000 01\"x\" 0b", "root object 1 is not in the stream", 1},
    BadCase {"duplicate_id", H + "06 01000000 01\"x\" 06 01000000 01\"y\" 0b", "object id 1 is defined twice", 24},
    BadCase {"dangling_reference", H + "04 01000000 01\"C\" 01000000 01\"s\" 01 09 05000000 0b",
             "reference to object 5, which is not defined", 31},
    BadCase {"library_used_first", H + "05 01000000 01\"C\" 00000000 03000000 0b", "library 3 is used before", 28},
    BadCase {"library_defined_twice", H + "0c 02000000 01\"L\" 0c 02000000 01\"M\" 0b", "library id 2 is defined twice", 24},
    BadCase {"unknown_layout", H + "01 01000000 09000000 0b", "class layout of object 9", 17},
    BadCase {"member_kind_8", H + "04 01000000 01\"C\" 01000000 01\"v\" 08", "unknown member kind 8", 30},
    BadCase {"primitive_kind_4", H + "04 01000000 01\"C\" 01000000 01\"v\" 00 04", "unknown primitive kind 4", 31},
    BadCase {"boolean_2", H + "04 01000000 01\"C\" 01000000 01\"v\" 00 01 02 0b", "neither 0 nor 1", 32},
    BadCase {"member_count_huge", H + "04 01000000 01\"C\" ffffff7f", "member count 2147483647 is too large", 17},
    BadCase {"member_declared_twice", H + "04 01000000 01\"C\" 02000000 01\"v\" 01\"v\"", "member v is declared twice", 17},
    BadCase {"int_array_2_pow_31_minus_1", H + "0f 01000000 ffffff7f 08 00000000 0b",
             "array of 2147483647 Int32 items is longer than the stream", 17},
    BadCase {"int_array_length_2_pow_31", H + "0f 01000000 00000080 08 0b", "array length is negative", 22},
    BadCase {"string_array_2_pow_31_minus_1", H + "11 01000000 ffffff7f", "stream ends inside a byte", 26},
    BadCase {"null_run_too_long", H + "11 01000000 02000000 0d 03 0b", "run of 3 nulls does not fit the 2 items left", 26},
    BadCase {"null_run_of_zero", H + "11 01000000 02000000 0d 00 0b", "run of 0 nulls", 26},
    BadCase {"null_run_outside_array", H + "04 01000000 01\"C\" 01000000 01\"s\" 01 0d 02 0b", "outside an array", 31},
    BadCase {"rank_0", H + "07 01000000 02 00000000", "array rank 0", 23},
    BadCase {"jagged_rank_2", H + "07 01000000 01 02000000", "array rank 2", 23},
    BadCase {"too_many_items", H + "07 01000000 02 02000000 ffff0000 ffff0000", "array has too many items", 31},
    BadCase {"string_length_over_31_bits", H + "06 01000000 ffffffff0f", "does not fit in 31 bits", 22},
    BadCase {"string_longer_than_stream", H + "06 01000000 ffffffff07", "stream ends inside a string", 27},
    BadCase {"string_bad_utf8", H + "06 01000000 02 c328 0b", "not valid UTF-8", 22},
    BadCase {"string_surrogate", H + "06 01000000 03 eda080 0b", "not valid UTF-8", 22},
    BadCase {"object_id_0", H + "06 00000000 01\"x\" 0b", "string id 0 is not positive", 17},
    BadCase {"negative_reference", H + "04 01000000 01\"C\" 01000000 01\"s\" 01 09 ffffffff 0b", "not positive", 31}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds `depth` system classes, each holding the next in its one Object member, the innermost holding null.
std::vector<std::uint8_t> NestedClasses(int depth) {
    std::string text = kHeader;
    // Ids start at 1 because the header names object 1 as root, which makes the outermost class
    // the root.
    for (int i = 1; i <= depth; ++i) {
        char id[16];
        // Writes the id low byte first, so 300 becomes "2c010000". Two bytes are filled in, which
        // limits depth to 65535.
        std::snprintf(id, sizeof id, "%02x%02x0000", i & 0xff, (i >> 8) & 0xff);
        // The record stops right after the member kind, so whatever is appended next, another
        // class or the final null, becomes the value of that member.
        text += std::string("04 ") + id + " 01\"C\" 01000000 01\"m\" 02 ";
    }
    text += "0a 0b";
    return Hex(text);
}

TEST(ReaderLimits, RecordsNestUpToTheLimit) {
    // The outermost record is at the top level; the ones inside it count as nesting.
    EXPECT_TRUE(Read(NestedClasses(kMaxNesting + 1)));
    // One class more than the stream above. With the limit of 16 named in the message, 17 nested
    // classes parse and 18 do not.
    Result<Graph> deeper = Read(NestedClasses(kMaxNesting + 2));
    ASSERT_FALSE(deeper);
    EXPECT_THAT(deeper.GetError().message, HasSubstr("nest deeper than 16"));
}

TEST(ReaderLimits, StreamOverSixteenMebibytesIsRefusedBeforeParsing) {
    std::vector<std::uint8_t> big = Hex(kHeader + std::string("06 01000000 01\"x\" 0b"));
    // The message itself ends after 17 + 7 + 1 = 25 bytes. The rest is zero padding, so only the
    // size of the buffer can be the reason for the refusal.
    big.resize(kMaxStreamBytes + 1);
    Result<Graph> graph = Read(big);
    ASSERT_FALSE(graph);
    EXPECT_THAT(graph.GetError().message, HasSubstr("over the limit"));
    // Exactly at the limit is still accepted.
    big.resize(kMaxStreamBytes);
    EXPECT_TRUE(Read(big)) << "bytes after the message end are not read";
}

TEST(ReaderLimits, ManySmallObjectsCannotClaimMuchMemory) {
    // 200 000 objects of a class without members: 9 bytes each in the stream, far more in memory.
    std::vector<std::uint8_t> stream = Hex(H + "04 01000000 01\"C\" 00000000");
    for (std::int32_t id = 2; id < 200002; ++id) {
        // Tag 1 is ClassWithId, followed by the new id and by the id of the object that declared
        // the layout, both low byte first. Ids stay below 2^24, so the top byte can be a constant
        // 0.
        const std::uint8_t record[9] = {1, std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16), 0, 1, 0, 0, 0};
        stream.insert(stream.end(), record, record + 9);
    }
    // The stream is complete and about 1.8 MB long, well under the stream limit, which leaves the
    // memory limit as the reason to refuse it. 32 MiB over 200 001 objects comes to about 168
    // bytes each.
    stream.push_back(0x0b);
    Result<Graph> graph = Read(stream);
    ASSERT_FALSE(graph);
    EXPECT_THAT(graph.GetError().message, HasSubstr("describes more than 32 MiB of objects"));
}

TEST(ReaderLimits, MemberCountCannotClaimMuchMemory) {
    // A class of a million members, with a million bytes after it: each could hold a one-byte name.
    std::vector<std::uint8_t> stream = Hex(H + "04 01000000 01\"C\" 40420f00");
    // The padding lets the count of 1 000 000 (40420f00, low byte first) pass as possible for the
    // bytes that are left, so the memory limit has to catch it.
    stream.resize(stream.size() + 1000000, 0);
    Result<Graph> graph = Read(stream);
    ASSERT_FALSE(graph);
    EXPECT_THAT(graph.GetError().message, HasSubstr("describes more than 32 MiB of objects"));
    // The start of the class record, not the count field, which lies at 17 + 1 + 4 + 2 = 24.
    EXPECT_EQ(graph.GetError().offset, 17u);
}

TEST(ReaderLimits, HugeNullRunCostsOneItem) {
    // A class array claiming 2^31 - 1 slots, all null: a few bytes of stream, one folded item in memory.
    Result<Graph> graph = Read(Hex(H + "07 01000000 00 01000000 ffffff7f 03 01\"C\" 0e ffffff7f 0b"));
    ASSERT_TRUE(graph) << graph.GetError().ToString();
    const ArrayObject& array = std::get<ArrayObject>(graph.Value().Find(1)->body);
    // itemCount is the declared length, while items holds folded entries. Code that walks the
    // slots must add up the counts and not rely on items.size().
    EXPECT_EQ(array.itemCount, 2147483647);
    ASSERT_EQ(array.items.size(), 1u);
    EXPECT_EQ(array.items[0].count, 2147483647u);
}

TEST(ReaderLimits, ReferenceCycleIsJustAGraph) {
    // Object 1 refers to itself: the record-level reader accepts it; knowing which classes to expect is the
    // job of the reader of a particular record.
    Result<Graph> graph = Read(Hex(H + "04 01000000 01\"C\" 01000000 01\"s\" 02 09 01000000 0b"));
    ASSERT_TRUE(graph) << graph.GetError().ToString();
    // The member simply holds the id of its own object. Code that follows ids through a graph
    // therefore has to bound its own walk.
    EXPECT_EQ(std::get<ClassObject>(graph.Value().Find(1)->body).members[0].id, 1);
}

}  // namespace
}  // namespace nrbf
