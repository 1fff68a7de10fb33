#pragma once
// The swipe mini-game (shaking a tree): while idle, loot of the listed kinds appears one at a time at free hanging
// points and hangs there frozen. The player stepping in is offered the tool bar; with one of the listed tools in
// hand the game starts: the player is held in place, the camera turns to the scene, and every swipe in the
// required direction drops one random hanging item, worth the tool's loot value, for the player to collect. The
// game ends when nothing hangs any more or the player walks out.
//
// Sections: designer values · queries · hooks · run-time state.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/FarmToolType.h"
#include "game/shared/IFarmField.h"
#include "game/shared/LootType.h"

#include <cstdint>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class CharacterStatus;
class Loot;
class SwipeDetector;
struct SwipeEventData;

enum class FarmMiniGameState : int32_t { Idle = 0, WaitForPlayerToSelectTool = 1, PlayerInteraction = 2 };
enum class FarmSwipeDirection : int32_t { Horizontal = 0, Vertical = 1 };

}  // namespace game

template <> struct engine::EnumNames<game::FarmSwipeDirection> {
    static constexpr std::pair<game::FarmSwipeDirection, std::string_view> values[] = {
        {game::FarmSwipeDirection::Horizontal, "Horizontal"}, {game::FarmSwipeDirection::Vertical, "Vertical"}};
};

namespace game {

class FarmMiniGameTrigger final : public engine::Component, public IFarmMiniGame {
public:
    static void Describe(engine::Fields<FarmMiniGameTrigger>& f);
    std::vector<LootType> m_lootTypes;                              // kinds that may hang, chosen uniformly
    std::vector<engine::Ref<engine::GameObject>> m_lootSpawnPoints; // at most one item each
    std::vector<FarmToolType> m_toolTypes;                          // tools that start the game
    float m_spawnTimeInterval = 1;                                  // seconds of game time between spawns
    engine::Ref<engine::GameObject> m_cameraTarget;                 // what the camera looks at during the game
    float m_cameraSmoothTime = 0.3f;                                // seconds
    FarmSwipeDirection m_swipeDirection = FarmSwipeDirection::Horizontal;

    // No kinds, no spawn points, no tools or a tool without tuning parameters is a content error.
    void Link(engine::DecodeContext& context);

    // --- queries
    FarmMiniGameState State() const { return m_state; }
    int StartLootCount() const { return m_startLootCount; }
    int HangingCount() const;
    float Progress() const override;   // m_progress: 0 at the start, 1 once everything came down

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void TrySpawn();
    void StartGame(CharacterStatus& player);
    void EndGame();
    void OnSwipe(const SwipeEventData& swipe);
    static bool IsHanging(const engine::Ref<Loot>& slot);

    FarmMiniGameState m_state = FarmMiniGameState::Idle;
    int m_startLootCount = 0;
    std::vector<engine::Ref<Loot>> m_loots;   // one slot per spawn point
    std::vector<int> m_freeScratch;           // slot indices, kept between picks so a pick allocates nothing
    Timer m_spawnTimer;
    engine::Ref<CharacterStatus> m_playerStatus;
    engine::Ref<SwipeDetector> m_swipeDetector;
    engine::Subscription m_swipe;
};

}  // namespace game
