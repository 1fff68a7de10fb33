/*
 * Compares a class description read from a stream with the one the program declares. Mismatch
 * checks name, presence of types, member count and then each member in order, and returns text for
 * the first difference. Type names are compared through SameTypeName, which ignores the library
 * qualification of generic arguments.
 */
#include "save/nrbf/ClassDecl.h"

namespace nrbf {

// Example: "A[[B[[C, L1]], L2]]" becomes "A[[B[[C]]]]". A qualification outside brackets, as in
// "A, L", is at depth 0 and stays.
std::string WithoutLibraries(std::string_view typeName) {
    // Generic arguments sit in "[[...],[...]]": each argument's own bracket is at an even depth, where a comma
    // starts its library qualification, which runs to that bracket's end. Commas at odd depths separate
    // arguments (or dimensions, in "X[,]") and stay.
    std::string out;
    out.reserve(typeName.size());
    int depth = 0;
    bool skipping = false;
    int skipDepth = 0;
    for (char c : typeName) {
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            // Tested before depth drops, since skipDepth is the depth inside this bracket.
            // Clearing the flag first also lets the bracket itself be copied.
            if (skipping && depth == skipDepth) skipping = false;
            --depth;
        } else if (c == ',' && depth >= 2 && depth % 2 == 0 && !skipping) {
            skipping = true;
            skipDepth = depth;
            continue;
        }
        if (!skipping) out.push_back(c);
    }
    return out;
}

// The plain comparison comes first, so equal names need no stripped copies.
bool SameTypeName(std::string_view read, std::string_view declared) {
    return read == declared || WithoutLibraries(read) == WithoutLibraries(declared);
}

namespace {

// Adds the detail that Mismatch compares for this kind of type; for other kinds the type name
// stands alone.
std::string Describe(BinaryType type, PrimitiveType primitive, std::string_view className) {
    std::string text(BinaryTypeName(type));
    if (type == BinaryType::Primitive || type == BinaryType::PrimitiveArray) {
        text += " " + std::string(PrimitiveTypeName(primitive));
    } else if (type == BinaryType::SystemClass || type == BinaryType::Class) {
        text += " " + std::string(className);
    }
    return text;
}

}  // namespace

std::optional<std::string> Mismatch(const ClassInfo& read, const ClassDecl& declared) {
    if (!SameTypeName(read.name, declared.name)) return "class " + read.name + " where " + std::string(declared.name) + " was expected";
    // Must come before the loop, which relies on each member's type having been read.
    if (!read.hasTypes) return "class " + read.name + " is written without member types";
    // Equal counts let the loop use one index for both lists.
    if (read.members.size() != declared.members.size()) {
        return "class " + read.name + " has " + std::to_string(read.members.size()) + " members, expected " +
               std::to_string(declared.members.size());
    }
    for (std::size_t i = 0; i < read.members.size(); ++i) {
        const MemberInfo& got = read.members[i];
        const MemberDecl& want = declared.members[i];
        // Members are matched by position, so the same members in another order are a mismatch.
        if (got.name != want.name) {
            return "class " + read.name + " member " + std::to_string(i) + " is " + got.name + ", expected " +
                   std::string(want.name);
        }
        bool same = got.type.type == want.type;
        // The primitive kind and class name are compared only for the types that use them; for the
        // rest the type alone decides.
        if (same && (want.type == BinaryType::Primitive || want.type == BinaryType::PrimitiveArray)) {
            same = got.type.primitive == want.primitive;
        }
        if (same && (want.type == BinaryType::SystemClass || want.type == BinaryType::Class)) {
            same = SameTypeName(got.type.className, want.className);
        }
        if (!same) {
            return "class " + read.name + " member " + got.name + " is " +
                   Describe(got.type.type, got.type.primitive, got.type.className) + ", expected " +
                   Describe(want.type, want.primitive, want.className);
        }
    }
    return std::nullopt;
}

}  // namespace nrbf
