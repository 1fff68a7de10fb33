// UI canvas cost per frame: layout and draw-list building with texts that change every frame, and a window-like
// panel of 200 elements that does not.
#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace engine {
namespace {

// The engine owns the UI system and the world holding the canvas, so the two raw pointers stay
// valid only while it lives. The benchmarks call `Rebuild` on the UI system directly and never run
// an engine frame, which keeps other systems out of the timing.
struct UIScene {
    UIScene() {
        Log::SetPrinting(false);
        engine = std::make_unique<Engine>();
        // The static panel looks up its sprites by name, and no content source is added here, so
        // this registration has to come before any lookup.
        RegisterUIContent(engine->Content());
        ui = &engine->AddSystem(std::make_unique<UISystem>());
        ui->SetScreenSize({540.f, 960.f});
        canvas = &engine->GetWorld().CreateGameObject("Canvas").AddComponent<Canvas>();
    }
    RectTransform& Element(Transform& parent, Vector2 position, Vector2 size) {
        GameObject& object = engine->GetWorld().CreateGameObject("E", &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        // Both (0, 1) points tie the element to its parent's top-left corner, so callers pass a
        // negative y to move down.
        rect.Place({0.f, 1.f}, {0.f, 1.f}, position, size);
        return rect;
    }
    std::unique_ptr<Engine> engine;
    UISystem* ui = nullptr;
    Canvas* canvas = nullptr;
};

// 100 texts (a counter each, like gold and timers on a busy screen) rewritten every frame.
void BM_HundredTextsChangingEveryFrame(benchmark::State& state) {
    UIScene scene;
    std::vector<Text*> texts;
    for (int i = 0; i < 100; ++i) {
        // Four columns 260 apart and rows 75 apart: text 99 is in column 3, row 24, at (800,
        // -1820).
        RectTransform& rect = scene.Element(scene.canvas->GetTransform(), {20.f + (i % 4) * 260.f, -20.f - (i / 4) * 75.f},
                                            {250.f, 70.f});
        Text& text = rect.GetGameObject().AddComponent<Text>();
        text.m_fontSize = 36.f;
        text.m_alignment = TextAnchor::MiddleRight;
        text.m_outlineWidth = state.range(0) ? 2.f : 0.f;
        // Holds every character the timed loop writes, so the rebuild before the loop meets all
        // the glyphs first.
        text.SetText("Gold 0123456789");
        texts.push_back(&text);
    }
    scene.ui->Rebuild();
    const int rasterisedBefore = scene.ui->Atlas().RasterisedCount();
    int frame = 0;
    for (auto _ : state) {
        // Stepping by 37 gives each text a new value every frame: text 3 shows 3039 in frame 0 and
        // 3076 in frame 1. Building the strings is part of the measured time.
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText("Gold " + std::to_string(frame * 37 + static_cast<int>(i) * 1013));
        scene.ui->Rebuild();
        benchmark::DoNotOptimize(scene.ui->GetDrawList().vertices.data());
        ++frame;
    }
    // These figures describe the last rebuild alone, while the glyph counter below spans the whole
    // timed loop.
    const auto& stats = scene.ui->LastStats();
    state.counters["meshes_rebuilt"] = stats.meshesRebuilt;
    state.counters["vertices"] = stats.vertices;
    state.counters["draw_commands"] = stats.drawCommands;
    state.counters["glyphs_rasterised_while_timed"] = scene.ui->Atlas().RasterisedCount() - rasterisedBefore;
}
BENCHMARK(BM_HundredTextsChangingEveryFrame)->Arg(0)->Arg(1)->ArgName("outline")->Unit(benchmark::kMicrosecond);

// A window of 40 rows (panel, icon, button with its label, value text): 200 elements, nothing changing.
void BM_StaticPanelOfTwoHundredElements(benchmark::State& state) {
    UIScene scene;
    auto sprite = [&](const char* name) { return AssetRef<Sprite>(name, scene.engine->Content().Find<Sprite>(name)); };
    for (int row = 0; row < 40; ++row) {
        // Rows are 45 high and 47 apart, leaving a gap of 2; row 39 starts at -1843.
        const float y = -10.f - row * 47.f;
        RectTransform& panel = scene.Element(scene.canvas->GetTransform(), {10.f, y}, {1060.f, 45.f});
        Image& back = panel.GetGameObject().AddComponent<Image>();
        back.SetSprite(sprite("ui/rounded_rect_16"));
        back.m_type = ImageType::Sliced;
        scene.Element(panel.GetTransform(), {5.f, -2.f}, {40.f, 40.f}).GetGameObject().AddComponent<Image>().SetSprite(sprite("ui/circle"));
        RectTransform& button = scene.Element(panel.GetTransform(), {800.f, -2.f}, {250.f, 40.f});
        button.GetGameObject().AddComponent<Image>();
        button.GetGameObject().AddComponent<Button>();
        // The label is a child of the button and fills it, so its position is relative to the
        // button, not to the row.
        scene.Element(button.GetTransform(), {0.f, 0.f}, {250.f, 40.f}).GetGameObject().AddComponent<Text>().SetText("Upgrade");
        scene.Element(panel.GetTransform(), {60.f, -2.f}, {700.f, 40.f}).GetGameObject().AddComponent<Text>().SetText(
            "Row " + std::to_string(row));
    }
    // The first build happens untimed, so the loop measures only rebuilds of an unchanged canvas.
    scene.ui->Rebuild();
    for (auto _ : state) {
        scene.ui->Rebuild();
        benchmark::DoNotOptimize(scene.ui->GetDrawList().vertices.data());
    }
    state.counters["elements"] = scene.ui->LastStats().elements;
    state.counters["draw_commands"] = scene.ui->LastStats().drawCommands;
}
BENCHMARK(BM_StaticPanelOfTwoHundredElements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
