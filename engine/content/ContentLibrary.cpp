/*
 * Takes an asset from JSON text to a shared, typed object. AddSource parses the text and checks
 * its outer shape; Resolve looks in m_assets first and hands a miss to Compile, which runs the
 * template compiler or the decoder registered for the data type and stores the result. A reference
 * met while decoding comes back through Resolve, so compiles can nest, and m_compileDepth and each
 * source's compiling flag keep that bounded. Inside a compile, problems travel as thrown
 * ContentErrors, which CompileAll turns into a return value. Data types must be registered before
 * a source that uses them is compiled.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/content/TemplateCompiler.h"

#include <fstream>
#include <sstream>

namespace engine {

ContentLibrary::ContentLibrary() { m_typeNames[typeid(Template)] = "template"; }

ContentLibrary::~ContentLibrary() = default;

std::optional<ContentError> ContentLibrary::AddSource(const std::string& name, const std::string& file,
                                                      const std::string& text) {
    Json json;
    try {
        json = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        return ContentError(file, "", "invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const Json::exception& e) {
        return ContentError(file, "", std::string("invalid JSON: ") + e.what());
    }
    // The two tests are equal when both keys are present or both are missing, so a file passes
    // only with exactly one of them.
    if (!json.is_object() || (json.contains("object") == json.contains("data"))) {
        return ContentError(file, "", "expected {\"object\": {...}} or {\"data\": \"<type>\", \"values\": {...}}");
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "object" && key != "data" && key != "values") return ContentError(file, "/" + key, "unknown key");
    }
    m_sources[name] = Source{file, std::move(json)};
    return std::nullopt;
}

std::optional<ContentError> ContentLibrary::AddFolder(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return ContentError(root.string(), "", "expected a content folder");
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // An error ends the loop just as reaching the last entry does; ec tells the two apart.
    if (ec) return ContentError(root.string(), "", "cannot read the folder: " + ec.message());
    // Directory order is unspecified, so sorting makes the first error reported the same on each
    // run.
    std::sort(files.begin(), files.end());
    constexpr uintmax_t kMaxFileSize = 16u << 20;
    for (const auto& path : files) {
        // With root "game/content", the file "game/content/levels/main_0.json" gets the label
        // "content/levels/main_0.json" for messages and the asset name "levels/main_0".
        const std::string label = path.lexically_relative(root.parent_path()).generic_string();
        // On failure file_size returns the largest uintmax_t, so a file whose size cannot be read
        // is turned away here too.
        if (std::filesystem::file_size(path, ec) > kMaxFileSize) return ContentError(label, "", "file too large");
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) return ContentError(label, "", "cannot read the file");
        std::string name = path.lexically_relative(root).replace_extension().generic_string();
        if (auto error = AddSource(name, label, text.str())) return error;
    }
    return std::nullopt;
}

std::optional<ContentError> ContentLibrary::CompileAll() {
    try {
        for (auto& [name, source] : m_sources) {
            DecodeContext context;
            context.file = source.file;
            context.library = this;
            if (source.json.contains("object")) {
                Resolve(typeid(Template), name, context);
            } else {
                const auto type = m_dataTypes.find(source.json["data"].is_string() ? source.json["data"].get<std::string>() : "");
                if (type == m_dataTypes.end()) {
                    context.path = "/data";
                    context.Fail("unknown data type");
                }
                // For a recipe this is the type it makes, which is also the type Compile stores
                // the result under. A source already compiled through a reference is found there
                // and not compiled again.
                Resolve(type->second.type, name, context);
            }
        }
    } catch (const ContentError& e) {
        return e;
    }
    return std::nullopt;
}

std::shared_ptr<const void> ContentLibrary::FindRaw(std::type_index type, const std::string& name) const {
    auto kind = m_assets.find(type);
    if (kind == m_assets.end()) return nullptr;
    auto it = kind->second.find(name);
    return it == kind->second.end() ? nullptr : it->second;
}

std::shared_ptr<const void> ContentLibrary::Resolve(std::type_index type, const std::string& name,
                                                    DecodeContext& context) {
    if (auto found = FindRaw(type, name)) return found;
    auto source = m_sources.find(name);
    // Assets put in with Add have no source, so they must be found by the lookup above.
    if (source == m_sources.end()) context.Fail("unknown " + KindName(type) + " \"" + name + "\"");
    return Compile(name, source->second, type, context);
}

std::shared_ptr<const void> ContentLibrary::Compile(const std::string& name, Source& source, std::type_index wanted,
                                                    DecodeContext& requester) {
    // An asset is stored only once it is complete. If A refers to B and B back to A, the second
    // request for A misses m_assets, arrives here with the flag still set, and fails at the
    // reference inside B.
    if (source.compiling) requester.Fail("\"" + name + "\" contains itself");
    if (m_compileDepth >= kMaxCompileDepth) requester.Fail("assets nested more than " + std::to_string(kMaxCompileDepth) + " deep");
    source.compiling = true;
    ++m_compileDepth;
    // Restores the flag and the depth on a throw as well as on a return, so a failed compile does
    // not make later ones look circular or too deep.
    struct Done {
        Source& s;
        int& depth;
        ~Done() {
            s.compiling = false;
            --depth;
        }
    } done{source, m_compileDepth};

    std::shared_ptr<const void> asset;
    std::type_index actual = typeid(Template);
    if (source.json.contains("object")) {
        asset = TemplateCompiler(*this, name, source.file).Compile(source.json["object"]);
    } else {
        // Problems in the asset's own values are reported against its own file; requester is kept
        // for faults in the reference that asked for it.
        DecodeContext context;
        context.file = source.file;
        context.library = this;
        context.path = "/data";
        // Without this check get would throw a JSON exception, which CompileAll does not catch.
        if (!source.json["data"].is_string()) context.Fail("expected a data type name");
        const auto type = m_dataTypes.find(source.json["data"].get<std::string>());
        if (type == m_dataTypes.end()) context.Fail("unknown data type \"" + source.json["data"].get<std::string>() + "\"");
        context.path = "/values";
        if (!source.json.contains("values")) context.Fail("expected the asset's values");
        actual = type->second.type;
        asset = type->second.decode(source.json["values"], context);
    }
    // Stored under its actual type before the check below, so a reference of the wrong type fails
    // while the asset stays available to those of the right type.
    m_assets[actual][name] = asset;
    if (actual != wanted) requester.Fail("\"" + name + "\" is a " + KindName(actual) + ", expected a " + KindName(wanted));
    return asset;
}

std::string ContentLibrary::KindName(std::type_index type) const {
    auto it = m_typeNames.find(type);
    return it == m_typeNames.end() ? std::string("asset") : it->second;
}

std::shared_ptr<const void> ResolveAsset(ContentLibrary& library, std::type_index type, const std::string& name,
                                         DecodeContext& context) {
    return library.Resolve(type, name, context);
}

}  // namespace engine
