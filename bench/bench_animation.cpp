// One frame of animation for 500 characters: three layers, six animated parts each, a fifth of them in a
// cross-fade at any moment (their Speed flips every half second at staggered times).
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Measures AnimationSystem::Evaluate on its own. JSON text for four clips, a controller and a
// character template is put together in code, compiled once by the engine's content library and
// instantiated into a grid of characters. The benchmark loop then alternates between an untimed
// part, which sets Speed on the animators and counts fades, and the timed evaluation. The part
// paths, the clip tracks and the template's child names refer to each other by text, so they have
// to change together.
constexpr int kCharacters = 500;
constexpr const char* kParts[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR"};

// Keys for every part on one channel: three or four keys over the clip.
std::string Tracks(const char* channel, float amplitude, float length) {
    std::string out;
    for (const char* part : kParts) {
        if (!out.empty()) out += ",";
        const float a = amplitude, h = length / 2;
        // Keys sit at 0, a quarter, half and the full length. For amplitude 5 and length 2, h is
        // 1, which gives (5,0,0) at 0, (0,5,0) at 0.5, (-5,0,0) at 1 and (5,0,0) at 2. The last
        // value repeats the first, so a clip ends in the pose it began with.
        out += std::string(R"({"path": ")") + part + R"(", ")" + channel + R"(": [[0, [)" + std::to_string(a) +
               R"(, 0, 0]], [)" + std::to_string(h / 2) + R"(, [0, )" + std::to_string(a) + R"(, 0]], [)" +
               std::to_string(h) + R"(, [)" + std::to_string(-a) + R"(, 0, 0]], [)" + std::to_string(length) +
               R"(, [)" + std::to_string(a) + R"(, 0, 0]]]})";
    }
    return out;
}

void AddContent(ContentLibrary& content) {
    auto add = [&](const std::string& name, const std::string& json) {
        if (auto error = content.AddSource(name, name + ".json", json)) throw *error;
    };
    auto clip = [](const char* channel, float amplitude, float length) {
        return R"({"data": "AnimationClip", "values": {"length": )" + std::to_string(length) + R"(, "tracks": [)" +
               Tracks(channel, amplitude, length) + "]}}";
    };
    add("anim/idle", clip("rotation", 5, 2));
    add("anim/walk", clip("rotation", 30, 0.8f));
    add("anim/swing", clip("rotation", 60, 0.6f));
    add("anim/bob", clip("position", 0.05f, 1));
    add("anim/character", R"({"data": "AnimatorController", "values": {
        "parameters": [{"name": "Speed", "type": "Float"}],
        "layers": [
            {"name": "Base", "states": [
                {"name": "Idle", "clip": "anim/idle", "transitions": [{"to": "Walk", "duration": 0.1,
                    "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]},
                {"name": "Walk", "clip": "anim/walk", "speedParameter": "Speed", "transitions": [{"to": "Idle",
                    "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]}]}]},
            {"name": "Torso", "states": [{"name": "Swing Axe", "clip": "anim/swing"}]},
            {"name": "Bob", "weight": 0.5, "states": [{"name": "Bob", "clip": "anim/bob"}]}]}})");
    add("character", R"({"object": {"name": "Character",
        "components": [{"type": "Animator", "m_controller": "anim/character"}],
        "children": [{"name": "Body", "children": [{"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"}]},
                     {"name": "LegL"}, {"name": "LegR"}]}})");
    if (auto error = content.CompileAll()) throw *error;
}

void BM_AnimateCharacters(benchmark::State& state) {
    Log::SetPrinting(false);
    Engine engine;
    auto& system = engine.AddSystem(std::make_unique<AnimationSystem>());
    // The component and data types are registered before the content is added, because the compile
    // has to resolve "Animator", "AnimationClip" and "AnimatorController" by name.
    RegisterAnimationComponents(engine.Content().Components());
    RegisterAnimationDataTypes(engine.Content());
    AddContent(engine.Content());
    const auto character = engine.Content().FindTemplate("character");
    std::vector<Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject& object = Instantiate(*character, Vector3(i % 25, 0, i / 25), Quaternion());
        animators.push_back(object.GetComponent<Animator>());
    }
    constexpr float kFrame = 1.f / 60.f;
    int64_t frame = 0;
    int64_t fading = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each character flips between walking and standing every 30 frames, staggered across characters.
        for (int i = 0; i < kCharacters; ++i) {
            // Adding i shifts each character's phase, so 16 or 17 of them flip in a frame instead
            // of all at once. Character 7 gets 1 at frame 23 (30 / 30 is odd) and 0 at frame 53
            // (60 / 30 is even), values on either side of the controller's 0.5 threshold.
            if ((frame + i) % 30 == 0) animators[i]->SetFloat("Speed", ((frame + i) / 30) % 2 ? 1.f : 0.f);
        }
        // Layer 0 is the only one with transitions, so it alone is asked. The count is taken
        // before Evaluate and so sees the state the previous frame left.
        for (Animator* a : animators) fading += a->IsInTransition(0);
        ++frame;
        state.ResumeTiming();
        system.Evaluate(kFrame, kFrame);
    }
    state.counters["characters"] = kCharacters;
    state.counters["fading"] = static_cast<double>(fading) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimateCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
