#pragma once
// The numbers of the binary object-graph format: record kinds, member type kinds, primitive kinds, array
// shapes, and the limits our reader holds every stream to.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or an array element is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,   // not a primitive; never on the wire
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Streams above this size are refused before any parsing.
inline constexpr std::size_t kMaxStreamBytes = 16u << 20;
// Records nested inside the member values of other records (value-type objects written inline).
inline constexpr int kMaxNesting = 16;
// The format allows up to 32 dimensions per array.
inline constexpr std::int32_t kMaxArrayRank = 32;
// What the parsed graph may take in memory, counted as it is built. Small records cost more in memory than in
// the stream, so without it a hostile stream within the size limit could still claim hundreds of MiB; a late
// game's save takes well under 1 MiB.
inline constexpr std::size_t kMaxGraphBytes = 32u << 20;

// Bytes of one value on the wire; 0 for the kinds whose length varies (Char is UTF-8, Decimal is text) and
// for the kinds that are never raw values.
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
    }
}

// True for the kinds a member, an array or a typed member value may hold.
constexpr bool IsValuePrimitive(PrimitiveType type) {
    return PrimitiveSize(type) != 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

std::string_view RecordTypeName(RecordType type);
std::string_view BinaryTypeName(BinaryType type);
std::string_view PrimitiveTypeName(PrimitiveType type);

}  // namespace nrbf
