#pragma once
// State carried through one decode of content values: the file and JSON pointer for error messages, the library
// for asset references, and (inside a template) the hook that records object references for later binding.

#include "engine/content/ContentError.h"
#include "engine/scene/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ContentLibrary;

struct ObjectRefRequest {
    std::string path;            // from the root of the template the value is written in ("" is the root)
    std::string componentType;   // registered type name, or "" for the first component that fits
    bool (*accepts)(const Object&);
    bool wantsGameObject;
};

struct DecodeContext {
    std::string file;
    std::string path;   // JSON pointer of the value being decoded
    ContentLibrary* library = nullptr;
    // Returns the placeholder id a reference holds until the template is instantiated.
    std::function<ObjectId(const ObjectRefRequest&, const std::string& jsonPath)> requestRef;

    [[noreturn]] void Fail(const std::string& expected) const { throw ContentError(file, path, expected); }

    // Appends "/key" to the path for the lifetime of the scope.
    class Scope {
    public:
        Scope(DecodeContext& context, std::string_view key) : m_context(context), m_length(context.path.size()) {
            context.path += '/';
            context.path += key;
        }
        Scope(DecodeContext& context, size_t index) : Scope(context, std::to_string(index)) {}
        ~Scope() { m_context.path.resize(m_length); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DecodeContext& m_context;
        size_t m_length;
    };
};

// Maps placeholder ids of a template to the ids of the objects a copy of it is made of.
using RefRemap = std::function<ObjectId(ObjectId)>;

}  // namespace engine
