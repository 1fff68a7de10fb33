// Skins and their scrolling list:
//   - a scroll view of 50 elements dragged back and forth, one drag step and one whole engine frame (the view's
//     snapping and element scaling, the canvas layout and draw list) per iteration; allocs_per_frame counts
//     operator new calls in the timed frames;
//   - equipping a skin on the shipped game: the look's swap (the body's mesh and material and the hats, the
//     weapon's object made anew in the hand) as the wearers do it in their frame, between two character and two
//     weapon skins in turn; and the whole EquipSkin call, which also writes the save file.
#include "bench/BenchGameSession.h"
#include "engine/app/Engine.h"
#include "engine/app/allocation/AllocationCounter.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/CharacterSkinComponent.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/WeaponSkinComponent.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/framework/UIScrollView.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_ScrollView50(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::ProcessState::ResetAll();
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::Input>());
    engine::UISystem& ui = engine.AddSystem(std::make_unique<engine::UISystem>());
    ui.SetScreenSize({540.f, 960.f});
    engine::RegisterUIContent(engine.Content());
    game::RegisterUIFrameworkContent(engine.Content());
    const auto add = [&](const char* name, const char* json) {
        return !engine.Content().AddSource(name, std::string(name) + ".json", json);
    };
    const bool added =
        add("element", R"({"object": {"name": "Element", "components": [{"type": "RectTransform", "m_sizeDelta": [180, 180]},
            {"type": "Image", "m_sprite": "ui/rounded_rect_32", "m_type": "Sliced"}],
          "children": [{"name": "Number", "components": [{"type": "RectTransform", "m_sizeDelta": [160, 90]},
            {"type": "Text", "m_text": "00", "m_fontSize": 60}]}]}})") &&
        add("view", R"({"object": {"name": "View", "components": [{"type": "RectTransform", "m_sizeDelta": [960, 420]},
            {"type": "Image", "m_raycastTarget": true}, {"type": "RectMask"},
            {"type": "UIScrollView", "m_elementPrefab": "element", "m_offsetBetween": [40, 0], "m_topLeftOffset": [480, -210]}]}})");
    if (!added || engine.Content().CompileAll()) {
        state.SkipWithError("the scroll view's content did not load");
        return;
    }
    engine::GameObject& canvas = engine.GetWorld().CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    game::UIScrollView& view =
        *engine::Instantiate(*engine.Content().FindTemplate("view"), &canvas.GetTransform()).GetComponent<game::UIScrollView>();
    for (int i = 0; i < 50; ++i) view.AddElement();
    engine::PointerEventData event;
    event.position = event.pressPosition = {270.f, 480.f};
    view.OnBeginDrag(event);
    float direction = -1.f;
    const auto step = [&] {
        // Across the whole list and back: the far end is 49 elements away.
        if (view.ContentPosition().x < -(view.ContentSize().x - 1100.f)) direction = 1.f;
        if (view.ContentPosition().x > -20.f) direction = -1.f;
        event.delta = {12.f * direction, 0.f};
        event.position += event.delta;
        view.OnDrag(event);
        engine.Frame(1.f / 60.f);
    };
    for (int i = 0; i < 120; ++i) step();   // warm-up: every element laid out and drawn once
    const uint64_t before = engine::AllocationCount();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(engine::AllocationCount() - before) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_ScrollView50)->Unit(benchmark::kMicrosecond);

struct ShippedGame {
    BenchGameSession bench;
    game::SkinSystem* skins = nullptr;
    game::CharacterSkinComponent* body = nullptr;
    game::WeaponSkinComponent* hand = nullptr;
    int characters[2] = {-1, -1};
    int weapons[2] = {-1, -1};

    bool Start() {
        bench.options.frames = 1'000'000;   // the simulated clock
        if (!bench.Start(10)) return false;
        skins = game::SkinSystem::Instance();
        const game::LevelManager* level = game::GameManager::CurrentLevel();
        engine::GameObject* player = level ? level->Player() : nullptr;
        if (!skins || !player) return false;
        body = player->GetComponentInChildren<game::CharacterSkinComponent>();
        hand = player->GetComponentInChildren<game::WeaponSkinComponent>();
        const auto index = [&](const char* name) { return skins->Table().GetSkinIndexByName(name); };
        characters[0] = index("Woodcutter");
        characters[1] = index("King");
        weapons[0] = index("Axe");
        weapons[1] = index("Royal Scepter");
        return body && hand && characters[1] >= 0 && weapons[1] >= 0;
    }
};

void BM_EquipSkinLookSwap(benchmark::State& state) {
    ShippedGame game;
    if (!game.Start()) {
        state.SkipWithError("the shipped game did not start with a hero wearing skins");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++turn;
        game.skins->EquipSkin(game.characters[turn % 2]);
        game.skins->EquipSkin(game.weapons[turn % 2]);
        state.ResumeTiming();
        game.body->Update();
        game.hand->Update();
        state.PauseTiming();
        game.bench.Engine().RunFrames(1);   // the old weapon goes at the end of a frame
        state.ResumeTiming();
    }
}
// A fixed count: the untimed frame and save between two swaps cost far more than the swap the count is sized by.
BENCHMARK(BM_EquipSkinLookSwap)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_EquipSkinCall(benchmark::State& state) {
    ShippedGame game;
    if (!game.Start()) {
        state.SkipWithError("the shipped game did not start with a hero wearing skins");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        benchmark::DoNotOptimize(game.skins->EquipSkin(game.characters[turn % 2]));
    }
}
BENCHMARK(BM_EquipSkinCall)->Unit(benchmark::kMicrosecond);

}  // namespace
