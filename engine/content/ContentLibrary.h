#pragma once
// Every asset of the shipped content, by name: object templates, data assets (plain records with a field table)
// and assets other modules add (sprites, meshes, sounds...). JSON files are parsed when added and compiled on
// first use or by CompileAll; any problem is a ContentError naming the file, the JSON pointer and what was
// expected. A file's asset name is its path under the content folder without ".json" ("levels/main_0").
//
// A file holds either {"object": {...}} (a template) or {"data": "<type>", "values": {...}} (a data asset).

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class ContentLibrary {
public:
    ContentLibrary();
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    ComponentRegistry& Components() { return m_components; }
    const ComponentRegistry& Components() const { return m_components; }

    // A type with `void Link(DecodeContext&)` gets it called once its fields are decoded, to check the record as a
    // whole (names that refer to each other, ranges) and resolve it; it reports problems through the context.
    template <class T> void RegisterDataType(std::string typeName) {
        auto decode = [](const Json& values, DecodeContext& c) -> std::shared_ptr<const void> {
            auto asset = std::make_shared<T>();
            FieldTableOf<T>().DecodeObject(values, asset.get(), c);
            if constexpr (requires { asset->Link(c); }) asset->Link(c);
            return asset;
        };
        m_dataTypes.insert_or_assign(typeName, DataType{typeid(T), decode});
        m_typeNames[typeid(T)] = std::move(typeName);
    }

    // A recipe is a data type that content refers to by what it makes: its fields are decoded into a Recipe,
    // whose `Asset Build(DecodeContext&)` checks them and makes the asset (a mesh built from a recipe is a mesh).
    template <class Recipe, class Asset> void RegisterRecipeType(std::string typeName) {
        auto decode = [](const Json& values, DecodeContext& c) -> std::shared_ptr<const void> {
            Recipe recipe;
            FieldTableOf<Recipe>().DecodeObject(values, &recipe, c);
            return std::make_shared<const Asset>(recipe.Build(c));
        };
        m_dataTypes.insert_or_assign(std::move(typeName), DataType{typeid(Asset), decode});
    }

    // Adds one file's text; a JSON syntax error is reported at once.
    std::optional<ContentError> AddSource(const std::string& name, const std::string& file, const std::string& text);
    // Adds every *.json file under the folder (recursively).
    std::optional<ContentError> AddFolder(const std::filesystem::path& root);
    // Compiles every added source, so broken content is found before the first frame.
    std::optional<ContentError> CompileAll();

    template <class T> void Add(const std::string& name, std::shared_ptr<const T> asset) {
        m_assets[typeid(T)][name] = std::move(asset);
    }
    template <class T> void RegisterAssetKind(std::string kindName) { m_typeNames[typeid(T)] = std::move(kindName); }
    template <class T> std::shared_ptr<const T> Find(const std::string& name) const {
        return std::static_pointer_cast<const T>(FindRaw(typeid(T), name));
    }
    std::shared_ptr<const Template> FindTemplate(const std::string& name) const { return Find<Template>(name); }

    // Compiles on demand (used by asset references while other assets compile). Throws ContentError.
    std::shared_ptr<const void> Resolve(std::type_index type, const std::string& name, DecodeContext& context);

private:
    using Json = nlohmann::json;
    struct Source {
        std::string file;
        Json json;
        bool compiling = false;
    };
    struct DataType {
        std::type_index type;
        std::function<std::shared_ptr<const void>(const Json&, DecodeContext&)> decode;
    };

    std::shared_ptr<const void> FindRaw(std::type_index type, const std::string& name) const;
    std::shared_ptr<const void> Compile(const std::string& name, Source& source, std::type_index wanted,
                                        DecodeContext& requester);
    std::string KindName(std::type_index type) const;

    static constexpr int kMaxCompileDepth = 32;   // assets compiled on demand while another compiles
    int m_compileDepth = 0;

    ComponentRegistry m_components;
    std::map<std::string, Source> m_sources;   // sorted, so compilation order and errors are reproducible
    std::unordered_map<std::string, DataType> m_dataTypes;
    std::unordered_map<std::type_index, std::string> m_typeNames;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<const void>>> m_assets;
};

}  // namespace engine
