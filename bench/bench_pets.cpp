// A world frame with the hero's pets, headless on the shipped content: four pets taken and brought into the second
// world, following the hero while it walks a circle (so their plans keep going stale), physics included. Run with
// no pets as well, in the same program, so the difference of the two is what the pets cost a frame. Reports the
// time per frame and the most path plans any frame made.
#include "bench/BenchGameSession.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterInteractionTrigger.h"
#include "game/characters/PathFinding.h"
#include "game/characters/PetInput.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPets[] = {"pet_cat", "pet_dog", "pet_fox", "pet_bunny"};

void BM_WorldFrameWithPets(benchmark::State& state) {
    const int petCount = static_cast<int>(state.range(0));
    BenchGameSession run;
    if (!run.Start()) return state.SkipWithError("no start");
    engine::Engine& engine = run.Engine();
    game::GameManager& manager = *game::GameManager::Instance();
    for (int i = 0; i < petCount; ++i) manager.SaveManager().SetPetSaveState(kPets[i], game::PetSaveState::Equipped);
    manager.SwitchLevel(game::LevelType::Peaceful, 1, "", false);
    engine.RunUntil([&] { return !manager.IsSwitchingLevel(); }, 600);
    game::LevelManager* level = game::LevelManager::Instance();
    if (!level || game::GameManager::CurrentLevelIndex() != 1 || !level->Player()) return state.SkipWithError("no level");
    std::vector<game::PetInput*> pets;
    level->GetGameObject().GetComponentsInChildren(pets);
    std::erase_if(pets, [](const game::PetInput* pet) { return pet->State() != game::PetState::FollowPlayer; });
    if (static_cast<int>(pets.size()) != petCount) return state.SkipWithError("the pets did not come along");

    engine::GameObject* player = level->Player();
    auto* body = player->GetComponent<engine::Rigidbody>();
    // The hero does not stop to chop: it walks the same circle in both runs.
    if (auto* swing = player->GetComponentInChildren<game::CharacterInteractionTrigger>()) swing->SetEnabled(false);
    const engine::Vector3 centre = player->GetTransform().Position();
    engine.RunFrames(30);

    game::PathFinding::ResetQueryCounts();
    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) / 60.f;
        body->SetPosition(centre + engine::Vector3(3.f * std::cos(t * 0.8f), 0.05f, 3.f * std::sin(t * 0.8f)));
        const Clock::time_point start = Clock::now();
        engine.Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        frameMs.push_back(ms);
    }
    std::sort(frameMs.begin(), frameMs.end());
    float farthest = 0.f;
    for (const game::PetInput* pet : pets) {
        farthest = std::max(farthest, glm::length(pet->GetPosition() - player->GetTransform().Position()));
    }
    state.counters["pets"] = petCount;
    state.counters["p50_ms"] = frameMs[frameMs.size() / 2];
    state.counters["farthest_pet_m"] = farthest;
    state.counters["worst_frame_path_queries"] = game::PathFinding::WorstFrameQueries();
}
BENCHMARK(BM_WorldFrameWithPets)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
