// Window manager cost per frame: a popup with a 10-step opening and a 10-step closing animation opened, played
// out, closed and played out again, over and over, with the canvas laid out every frame. Every frame of the
// cycle is timed (the engine's whole frame: hooks, animation, layout and draw list); allocations are counted
// from the third open on.
#include "engine/app/Engine.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

// Ten steps each way: a pop-in that wobbles and fades, a fall that fades out.
std::string TenSteps(float y, float alphaFrom, float alphaTo) {
    std::string steps;
    for (int i = 0; i < 10; ++i) {
        const float scale = 1.f + ((i % 2) ? 0.04f : -0.04f) * static_cast<float>(10 - i) / 10.f;
        const float a0 = alphaFrom + (alphaTo - alphaFrom) * static_cast<float>(i) / 10.f;
        const float a1 = alphaFrom + (alphaTo - alphaFrom) * static_cast<float>(i + 1) / 10.f;
        steps += (i ? ", " : "") + std::string(R"({"duration": 0.03, "endPosition": [0, )") +
                 std::to_string(y * static_cast<float>(i + 1) / 10.f) + "], \"endScale\": [" + std::to_string(scale) +
                 ", " + std::to_string(scale) + "], \"colorGradient\": {\"alphas\": [[" + std::to_string(a0) +
                 ", 0], [" + std::to_string(a1) + ", 1]]}}";
    }
    return steps;
}

struct WindowScene {
    WindowScene() {
        engine::Log::SetPrinting(false);
        engine = std::make_unique<engine::Engine>();
        engine->AddSystem(std::make_unique<engine::Input>());
        ui = &engine->AddSystem(std::make_unique<engine::UISystem>());
        ui->SetScreenSize({540.f, 960.f});
        engine::RegisterUIContent(engine->Content());
        RegisterUIFrameworkContent(engine->Content());
        Add("bench/anim", R"({"data": "UIWindowAnimationData", "values": {"m_animations": [{"m_steps": [)" +
                              TenSteps(0.f, 0.f, 1.f) + "]}, {\"m_steps\": [" + TenSteps(-120.f, 1.f, 0.f) + "]}]}}");
        // A settings-like popup: panel, title, six rows of icon, label and toggle-sized button, a close button.
        std::string rows;
        for (int i = 0; i < 6; ++i) {
            rows += R"(, {"name": "Row)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform",
                "m_sizeDelta": [820, 120], "m_anchoredPosition": [0, )" + std::to_string(300 - i * 140) + R"(]},
                {"type": "Image", "m_sprite": "ui/rounded_rect_24", "m_type": "Sliced", "m_color": "#efe4d2"}],
              "children": [
                {"name": "Icon", "components": [{"type": "RectTransform", "m_sizeDelta": [80, 80],
                    "m_anchoredPosition": [-340, 0]}, {"type": "Image", "m_sprite": "ui/circle"}]},
                {"name": "Label", "components": [{"type": "RectTransform", "m_sizeDelta": [420, 80]},
                    {"type": "Text", "m_text": "Setting number )" + std::to_string(i) + R"(", "m_fontSize": 40}]},
                {"name": "Switch", "components": [{"type": "RectTransform", "m_sizeDelta": [160, 80],
                    "m_anchoredPosition": [300, 0]}, {"type": "Image", "m_sprite": "ui/rounded_rect_32",
                    "m_type": "Sliced"}, {"type": "Button"}]}]})";
        }
        Add("bench/window", R"({"object": {"name": "Window", "components": [
            {"type": "RectTransform", "m_sizeDelta": [940, 1100]},
            {"type": "Image", "m_sprite": "ui/rounded_rect_48", "m_type": "Sliced", "m_color": "#fbf4e6"},
            {"type": "UIWindow", "m_animationType": "WindowAnimator"},
            {"type": "UIWindowAnimator", "m_animationData": "bench/anim", "m_autoStart": false}],
          "children": [{"name": "Title", "components": [{"type": "RectTransform", "m_sizeDelta": [800, 100],
              "m_anchoredPosition": [0, 460]}, {"type": "Text", "m_text": "Settings", "m_fontSize": 70,
              "m_fontStyle": "Bold", "m_alignment": "MiddleCenter"}]})" + rows + "]}}");
        engine::GameObject& canvas = engine->GetWorld().CreateGameObject("UI");
        canvas.AddComponent<engine::Canvas>();
        manager = &canvas.AddComponent<UIManager>();
        window = engine->Content().FindTemplate("bench/window").get();
    }
    void Add(const std::string& name, const std::string& json) {
        engine->Content().AddSource(name, name + ".json", json);
        if (auto error = engine->Content().CompileAll()) std::abort();
    }

    // One frame of the open → play → close → play cycle; true when the window opened, began to close or was
    // deactivated in it.
    bool Frame() {
        UIElement* element = manager->GetUIElement("bench/window");
        bool transition = false;
        if (!element || !element->GetGameObject().ActiveSelf()) {
            manager->ActivateUniqueUIElement(*window, UILifeTime::Permanent, false, 4);
            ++opened;
            transition = true;
        } else if (!static_cast<UIWindow*>(element)->IsPlayingAnimation() && !element->IsClosing()) {
            manager->DeactivateUIElement(element);
            transition = true;
        }
        engine->Frame();
        element = manager->GetUIElement("bench/window");
        return transition || !element->GetGameObject().ActiveSelf();
    }

    std::unique_ptr<engine::Engine> engine;
    engine::UISystem* ui = nullptr;
    UIManager* manager = nullptr;
    const engine::Template* window = nullptr;
    long long opened = 0;
};

void BM_OpenAndCloseTenStepWindow(benchmark::State& state) {
    WindowScene scene;
    for (int i = 0; i < 200 || scene.opened < 2; ++i) scene.Frame();   // the first opens build what is kept
    const long long openedBefore = scene.opened;
    long long frames = 0, transitionFrames = 0, allocations = 0, transitionAllocations = 0;
    int elements = 0;
    for (auto _ : state) {
        const uint64_t before = engine::AllocationCount();
        const bool transition = scene.Frame();
        const auto made = static_cast<long long>(engine::AllocationCount() - before);
        allocations += made;
        ++frames;
        if (transition) {
            transitionAllocations += made;
            ++transitionFrames;
        }
        elements = std::max(elements, scene.ui->LastStats().elements);
    }
    auto per = [](long long count, long long of) { return of ? static_cast<double>(count) / static_cast<double>(of) : 0.0; };
    state.counters["allocations_per_frame"] = per(allocations, frames);
    // The frames between: the animation steps alone.
    state.counters["allocations_per_animation_frame"] = per(allocations - transitionAllocations, frames - transitionFrames);
    // The frames that open, start closing or deactivate the window.
    state.counters["allocations_per_open_close_frame"] = per(transitionAllocations, transitionFrames);
    state.counters["open_close_cycles"] = static_cast<double>(scene.opened - openedBefore);
    state.counters["elements_laid_out"] = elements;   // while the window is open
}
BENCHMARK(BM_OpenAndCloseTenStepWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
