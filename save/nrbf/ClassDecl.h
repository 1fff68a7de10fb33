#pragma once
// A class as a program declares it for the stream: its full name, whether it lives in the system library, and
// its members in declaration order. The writer writes these layouts; a reader of a known record checks what it
// read against the same declarations.

#include "save/nrbf/Format.h"
#include "save/nrbf/Graph.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nrbf {

struct MemberDecl {
    std::string_view name;
    BinaryType type;
    PrimitiveType primitive = PrimitiveType::None;   // Primitive and PrimitiveArray
    std::string_view className = {};                 // SystemClass and Class (an array class ends in "[]")
};

struct ClassDecl {
    std::string_view name;
    bool system = false;   // the system library (no library record) or the writer's own library
    std::span<const MemberDecl> members;
};

// Why `read` is not the layout `declared`, or nothing when it is. Names must match exactly except for the
// library qualification of generic arguments ("List`1[[X, Lib, Version=...]]" matches "List`1[[X, Other]]"),
// which says where a type was built, not what it is.
std::optional<std::string> Mismatch(const ClassInfo& read, const ClassDecl& declared);

// The same test for one type name: equal, or equal once generic arguments lose their library qualification.
bool SameTypeName(std::string_view read, std::string_view declared);

// The type name with the library qualification of its generic arguments removed.
std::string WithoutLibraries(std::string_view typeName);

}  // namespace nrbf
