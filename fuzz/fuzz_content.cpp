// Content reader: any bytes given as a content file must give a clean ContentError or a usable asset,
// never a crash, a hang or an unbounded allocation. Templates that compile are instantiated and destroyed.
#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/testing/Probe.h"

#include <cstdint>
#include <string>

namespace {

// The fields range from plain numbers and strings to a curve, a gradient, lists and a template
// reference, so that one input can reach the decoding of many field kinds.
struct Record {
    static void Describe(engine::Fields<Record>& f) {
        f("n", &Record::n)("f", &Record::f)("s", &Record::s)("v", &Record::v)("c", &Record::c)("curve", &Record::curve)
         ("ramp", &Record::ramp)("list", &Record::list)("nested", &Record::nested)("asset", &Record::asset);
    }
    int n = 0;
    float f = 0;
    std::string s;
    engine::Vector3 v{0.f};
    engine::Color c;
    engine::AnimationCurve curve;
    engine::Gradient ramp;
    std::vector<int> list;
    std::vector<engine::Keyframe> nested;
    engine::AssetRef<engine::Template> asset;
};

}  // namespace

// Lets the nested list be written as bare numbers: 3 becomes a keyframe whose value is 3, its
// other members left as they were. Encode writes the value alone, so anything else in a keyframe
// is lost.
template <> struct engine::Codec<engine::Keyframe> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, Keyframe& k, DecodeContext& c) { Codec<float>::Decode(j, k.value, c); }
    static Json Encode(const Keyframe& k) { return k.value; }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetPrinting(false);
    engine::Engine engine;
    engine::ContentLibrary& content = engine.Content();
    engine::RegisterProbes(content.Components());
    content.RegisterDataType<Record>("Record");
    // Gives the input a known template, with a child, that it can refer to by name.
    content.AddSource("base", "base.json", R"({"object": {"name": "base", "components": [{"type": "Probe"}],
                                               "children": [{"name": "child"}]}})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    // AddSource and CompileAll return something that tests true on failure, so a rejected input
    // ends here as a normal result.
    if (content.AddSource("input", "input.json", text)) return 0;
    if (content.CompileAll()) return 0;
    // An input that compiles as data rather than as an object has no template to find.
    if (auto source = content.FindTemplate("input")) {
        engine::GameObject& copy = engine::Instantiate(*source);
        engine.Frame();
        engine.GetWorld().Destroy(copy);
        engine.Frame();
    }
    return 0;
}
