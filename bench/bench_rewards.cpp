// Opening the reward windows in the running game, headless, after the start-up: the chest room (with a tuned
// room's rewards), the idle-gold offer, its confirmation and the reward-received pop-up. Each iteration opens the
// window with its data and runs the frame in which it shows (open_ms: the call and that frame, less the median of
// the frames around it); the window is then closed and left to finish closing. first_open_ms is the first
// iteration, reopen_ms the median of the others.
#include "bench/BenchGameSession.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UIChestRoom.h"
#include "ui/game/UIIdleGold.h"
#include "ui/game/UIIdleGoldConfirmation.h"
#include "ui/game/UIRewardReceived.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Opens the window of the kind and returns it (null when it did not open).
game::UIElement* OpenRewardWindow(int kind) {
    game::GameUIManager& ui = *game::GameUIManager::Instance();
    switch (kind) {
    case 0:
        ui.OpenChestRoom(game::GameManager::Data()->m_chestRooms.front());
        return ui.ChestRoom();
    case 1: {
        auto* offer = dynamic_cast<game::UIIdleGold*>(
            ui.AddUIElement(ui.m_idleGoldPrefab, game::UILifeTime::Permanent, false, ui.PopupWindowLayer()));
        if (offer) offer->Create(std::chrono::duration_cast<game::TimeSpan>(3h), 90, 3);
        return offer;
    }
    case 2: {
        const auto* offerTemplate = game::UITemplateCheck::FindOnNode<game::UIIdleGold>(*ui.m_idleGoldPrefab, 0);
        auto* confirmation = dynamic_cast<game::UIIdleGoldConfirmation*>(ui.AddUIElement(
            offerTemplate->m_confirmationPrefab, game::UILifeTime::Permanent, false, ui.PopupWindowLayer()));
        if (confirmation) confirmation->Create(270, 3);
        return confirmation;
    }
    default: {
        ui.OpenRewardReceivedWindow({game::RewardType::Loot, game::LootType::Gold, 1250, ""});
        for (game::UIElement* element : ui.GetAllUIElements(ui.PopupWindowLayer())) {
            if (auto* popup = dynamic_cast<game::UIRewardReceived*>(element); popup && !popup->IsRemoved()) return popup;
        }
        return nullptr;
    }
    }
}

void BM_RewardWindowOpen(benchmark::State& state) {
    BenchGameSession run;
    if (!run.Start(120)) {
        state.SkipWithError("the game did not start");
        return;
    }
    engine::Engine& engine = run.Engine();
    game::GameUIManager& ui = *game::GameUIManager::Instance();
    const auto timedFrame = [&] {
        const Clock::time_point start = Clock::now();
        engine.Frame();
        return SecondsSince(start);
    };
    std::vector<double> opens;
    std::vector<double> around;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game::UIElement* window = OpenRewardWindow(static_cast<int>(state.range(0)));
        engine.Frame();
        const double open = SecondsSince(start);
        if (!window) {
            state.SkipWithError("the window did not open");
            return;
        }
        for (int i = 0; i < 10; ++i) around.push_back(timedFrame());
        const engine::Ref<game::UIElement> shown = window;
        ui.CloseUIElement(window);
        for (int i = 0; i < 120 && shown && shown->GetGameObject().ActiveSelf(); ++i) engine.Frame();
        opens.push_back(open);
        state.SetIterationTime(open);
    }
    std::sort(around.begin(), around.end());
    const double median = around[around.size() / 2];
    state.counters["other_frame_median_ms"] = median * 1e3;
    state.counters["first_open_ms"] = (opens.front() - median) * 1e3;
    std::vector<double> reopens(opens.begin() + 1, opens.end());
    std::sort(reopens.begin(), reopens.end());
    state.counters["reopen_ms"] = reopens.empty() ? 0 : (reopens[reopens.size() / 2] - median) * 1e3;
    state.counters["reopen_max_ms"] = reopens.empty() ? 0 : (reopens.back() - median) * 1e3;
}
BENCHMARK(BM_RewardWindowOpen)->ArgName("window")->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
