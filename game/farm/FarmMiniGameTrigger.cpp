/*
 * Runs a small harvest game: loot is hung at spawn points over time, and a player who enters and
 * picks a fitting tool knocks it down by swiping. m_state leads the way from Idle through
 * WaitForPlayerToSelectTool to PlayerInteraction, and EndGame returns it to Idle from either of
 * the other two. m_loots runs parallel to m_lootSpawnPoints, one slot per point, and both spawning
 * and swiping judge a slot by IsHanging. Trigger events and swipes arrive outside Update, so each
 * handler checks the state first.
 */
#include "game/farm/FarmMiniGameTrigger.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/ICharacterHud.h"
#include "game/economy/Loot.h"
#include "game/farm/FarmToolCheck.h"
#include "game/farm/SwipeDetector.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

#include <algorithm>

namespace game {

namespace {

// The camera is looked up anew on each call and may be null, so callers have to check it.
CameraMovement* MiniGameCamera() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->GetGameObject().GetComponentInChildren<CameraMovement>() : nullptr;
}

}  // namespace

void FarmMiniGameTrigger::Describe(engine::Fields<FarmMiniGameTrigger>& f) {
    f("m_lootTypes", &FarmMiniGameTrigger::m_lootTypes)("m_lootSpawnPoints", &FarmMiniGameTrigger::m_lootSpawnPoints)(
        "m_toolTypes", &FarmMiniGameTrigger::m_toolTypes)("m_spawnTimeInterval", &FarmMiniGameTrigger::m_spawnTimeInterval)(
        "m_cameraTarget", &FarmMiniGameTrigger::m_cameraTarget)("m_cameraSmoothTime", &FarmMiniGameTrigger::m_cameraSmoothTime)(
        "m_swipeDirection", &FarmMiniGameTrigger::m_swipeDirection);
}

void FarmMiniGameTrigger::Link(engine::DecodeContext& context) {
    if (m_lootTypes.empty()) {
        engine::DecodeContext::Scope scope(context, "m_lootTypes");
        context.Fail("at least one loot kind");
    }
    for (LootType type : m_lootTypes) {
        // Invalid and Count are markers in the enum, not kinds that TrySpawn could ask the pool
        // for.
        if (type == LootType::Invalid || type == LootType::Count) {
            engine::DecodeContext::Scope scope(context, "m_lootTypes");
            context.Fail("real loot kinds (Wood, Stone, Gold or GoldBar)");
        }
    }
    if (m_lootSpawnPoints.empty()) {
        engine::DecodeContext::Scope scope(context, "m_lootSpawnPoints");
        context.Fail("at least one spawn point");
    }
    // This scope stays open to the end of the method, so errors raised by RequireFarmToolParams
    // are reported under m_toolTypes as well.
    engine::DecodeContext::Scope tools(context, "m_toolTypes");
    if (m_toolTypes.empty()) context.Fail("at least one tool that starts the game");
    RequireFarmToolParams(m_toolTypes, context);
}

void FarmMiniGameTrigger::Awake() {
    m_state = FarmMiniGameState::Idle;
    m_spawnTimer.Start(m_spawnTimeInterval);
    // One empty slot per spawn point; the same index is used for both lists from here on.
    m_loots.assign(m_lootSpawnPoints.size(), engine::Ref<Loot>());
    m_freeScratch.reserve(m_lootSpawnPoints.size());
    m_swipeDetector = GetComponent<SwipeDetector>();
    // The detector is optional here: without one the loot still appears and the game can start,
    // but no swipe reaches OnSwipe.
    if (SwipeDetector* detector = m_swipeDetector.Get()) {
        m_swipe = detector->OnSwipeEvent.Subscribe([this](const SwipeEventData& swipe) { OnSwipe(swipe); });
    }
}

// A slot counts as free when its loot is gone, no longer alive or in another state than Frozen, so
// loot that left by some other way needs no clean-up here.
bool FarmMiniGameTrigger::IsHanging(const engine::Ref<Loot>& slot) {
    const Loot* loot = slot.Get();
    return loot && loot->IsAlive() && loot->State() == LootState::Frozen;
}

int FarmMiniGameTrigger::HangingCount() const {
    return static_cast<int>(std::count_if(m_loots.begin(), m_loots.end(), IsHanging));
}

float FarmMiniGameTrigger::Progress() const {
    // A game may start with nothing hanging, and this avoids dividing by zero. With 4 pieces at
    // the start and 1 still hanging, the result is 1 - 1/4 = 0.75.
    if (m_startLootCount == 0) return 0.f;
    return 1.f - static_cast<float>(HangingCount()) / static_cast<float>(m_startLootCount);
}

// ---------------------------------------------------------------------------------------------- frame

void FarmMiniGameTrigger::Update() {
    switch (m_state) {
    case FarmMiniGameState::Idle:
        m_spawnTimer.Update();
        if (m_spawnTimer.Elapsed()) {
            // The timer restarts whether or not TrySpawn succeeds, so a full set of slots or an
            // exhausted pool is tried again one interval later.
            m_spawnTimer.Start(m_spawnTimeInterval);
            TrySpawn();
        }
        break;
    case FarmMiniGameState::WaitForPlayerToSelectTool:
        if (CharacterStatus* player = m_playerStatus.Get()) {
            const FarmToolType tool = player->GetFarmToolType();
            if (std::find(m_toolTypes.begin(), m_toolTypes.end(), tool) != m_toolTypes.end()) StartGame(*player);
        }
        break;
    case FarmMiniGameState::PlayerInteraction:
        // Spawning happens in Idle alone, so no new loot is added during play. A game that starts
        // with no loot ends at the next Update.
        if (HangingCount() == 0) EndGame();
        break;
    }
}

void FarmMiniGameTrigger::TrySpawn() {
    m_freeScratch.clear();
    for (int i = 0; i < static_cast<int>(m_loots.size()); ++i) {
        // Collecting the free slots first lets one random draw always hit a usable one, with no
        // retries.
        if (!IsHanging(m_loots[i])) m_freeScratch.push_back(i);
    }
    if (m_freeScratch.empty()) return;
    engine::Random& random = engine::Random::Shared();
    const int slot = m_freeScratch[random.Range(0, static_cast<int>(m_freeScratch.size()))];
    const LootType type = m_lootTypes[random.Range(0, static_cast<int>(m_lootTypes.size()))];
    const engine::GameObject* point = m_lootSpawnPoints[slot].Get();
    if (!point) return;
    ObjectHandle handle = GameManager::AcquireNewLoot(type, point->GetTransform().Position());
    engine::GameObject* object = handle.obj.Get();
    Loot* loot = object ? object->GetComponent<Loot>() : nullptr;
    if (!loot) {
        // A valid handle can still come without a Loot component; it is given back here so the
        // object isn't lost to the pool.
        if (handle.IsValid()) handle.Free();
        engine::Log::Error("Max spawned loot object count of lootType '{0}' reached.", engine::EnumToName(type));
        m_loots[slot].Reset();
        return;
    }
    object->GetTransform().SetRotation(point->GetTransform().Rotation());
    // The handle moves into the loot, so it must not be used after this line; object was read from
    // it beforehand.
    loot->Create(std::move(handle), engine::Vector3(0.f), 1);
    // Frozen is what makes IsHanging true. Without it the slot would look free and the next spawn
    // could put a second piece in the same place.
    loot->SetStateFrozen();
    m_loots[slot] = loot;
}

// ---------------------------------------------------------------------------------------------- the game

void FarmMiniGameTrigger::OnTriggerEnter(engine::Collider& other) {
    // Whoever enters first holds the game until EndGame; later arrivals are ignored.
    if (m_state != FarmMiniGameState::Idle) return;
    CharacterStatus* character = other.GetGameObject().GetComponent<CharacterStatus>();
    if (!character || character->Type() != CharacterType::Player) return;
    m_playerStatus = character;
    m_state = FarmMiniGameState::WaitForPlayerToSelectTool;
    if (ICharacterHud* hud = ICharacterHud::Instance()) hud->ShowToolSelection(m_toolTypes);
}

void FarmMiniGameTrigger::OnTriggerExit(engine::Collider& other) {
    if (m_state == FarmMiniGameState::Idle) return;
    const CharacterStatus* character = other.GetGameObject().GetComponent<CharacterStatus>();
    // Leaving also cancels the tool choice, not just a running game. Other characters passing
    // through change nothing.
    if (character && character == m_playerStatus.Get()) EndGame();
}

void FarmMiniGameTrigger::StartGame(CharacterStatus& player) {
    m_state = FarmMiniGameState::PlayerInteraction;
    // The count is taken before the player is handed this trigger, so Progress() already has its
    // starting value by then.
    m_startLootCount = HangingCount();
    if (CameraMovement* camera = MiniGameCamera(); camera && m_cameraTarget) {
        camera->SetTarget(*m_cameraTarget.Get(), m_cameraSmoothTime);
    }
    player.StartFarmMinigame(*this);
    if (CharacterMovement* movement = player.CharMovement()) movement->SetMovementEnabled(false);
}

void FarmMiniGameTrigger::EndGame() {
    if (ICharacterHud* hud = ICharacterHud::Instance()) hud->CloseToolSelection();
    if (CameraMovement* camera = MiniGameCamera()) camera->SetTargetToPlayer();
    if (CharacterStatus* player = m_playerStatus.Get()) {
        // With the old tool left in place, the next visit would find it in m_toolTypes and start
        // at once, before the player had chosen anything.
        player->SetFarmToolType(FarmToolType::None);
        player->EndFarmMiniGame();
        if (CharacterMovement* movement = player->CharMovement()) movement->SetMovementEnabled(true);
    }
    // The reference is dropped last because the steps above still need the player. A new game then
    // takes a new OnTriggerEnter.
    m_playerStatus.Reset();
    m_state = FarmMiniGameState::Idle;
}

void FarmMiniGameTrigger::OnSwipe(const SwipeEventData& swipe) {
    if (m_state != FarmMiniGameState::PlayerInteraction) return;
    // Only the axis matters, not the sign: with Horizontal, swipes of (1, 0) and (-1, 0) both
    // count while (0, 1) does not.
    const bool counts = m_swipeDirection == FarmSwipeDirection::Horizontal ? swipe.direction.x != 0.f
                                                                           : swipe.direction.y != 0.f;
    CharacterStatus* player = m_playerStatus.Get();
    if (!counts || !player) return;
    // The same scratch list holds the opposite here: the slots that are hanging, where TrySpawn
    // collects those that are free.
    m_freeScratch.clear();
    for (int i = 0; i < static_cast<int>(m_loots.size()); ++i) {
        if (IsHanging(m_loots[i])) m_freeScratch.push_back(i);
    }
    if (m_freeScratch.empty()) return;
    const int slot = m_freeScratch[engine::Random::Shared().Range(0, static_cast<int>(m_freeScratch.size()))];
    // No null check is needed, since IsHanging has just confirmed this slot.
    Loot* loot = m_loots[slot].Get();
    const std::optional<FarmParam>& param = player->GetFarmParam();
    loot->m_lootValue = param ? param->lootValue : 1;
    // Leaving Frozen takes the piece off the hanging count, so Progress() rises and the last piece
    // lets the next Update end the game.
    loot->SetStateIdle();
    m_loots[slot].Reset();
    if (CharacterAnimator* animator = player->CharAnimator()) animator->SwingAxe();
}

}  // namespace game
