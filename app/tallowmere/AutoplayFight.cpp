/*
 * Turns the level's enemies and the player's health into a steering direction, and answers the
 * window that opens on death. A steering call finds the nearest enemy on the ground plane, then
 * carries on a retreat or starts one if it is due and has room, and otherwise heads for that
 * enemy. The timers run on the dt passed in, so their lengths hold only if it is the time since
 * the last call.
 */
#include "app/tallowmere/AutoplayFight.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SwitchLevelTrigger.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UIDeath.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr float kLeanDistance = 1.0f;      // metres: closer than this it only leans into the enemy
constexpr float kLowHealth = 0.3f;         // share of the maximum below which it backs away
constexpr float kDangerDistance = 2.5f;    // metres: an enemy this close is worth backing away from
constexpr float kRetreatTime = 1.2f;       // seconds of one retreat
constexpr float kRetreatPause = 3.f;       // seconds between retreats
constexpr float kRetreatRoom = 3.f;        // metres of navmesh it needs behind it
constexpr float kExitKeepOff = 4.f;       // metres it keeps between a retreat's end and an exit
constexpr float kDeathLookTime = 1.f;      // seconds it looks at the death window before answering

engine::Vector2 FlatDirection(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector2 d(to.x - from.x, to.z - from.z);
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : engine::Vector2(0.f, 0.f);
}

engine::NavigationSystem* FightNavigation() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->GetSystem<engine::NavigationSystem>() : nullptr;
}

}  // namespace

std::optional<engine::Vector2> AutoplayFight::Steer(const engine::Vector3& from, float dt) {
    // Runs down on calls that find no enemy too, so time between fights counts towards the pause.
    m_retreatPause -= dt;
    const LevelManager* level = LevelManager::Instance();
    if (!level) return std::nullopt;
    const engine::Component* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : level->Enemies()) {
        const engine::Component* enemy = ref.Get();
        if (!enemy || !enemy->IsActiveAndEnabled()) continue;
        const engine::Vector3 p = enemy->GetTransform().Position();
        const float distance = glm::length(engine::Vector2(p.x - from.x, p.z - from.z));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = enemy;
        }
    }
    // A retreat ends with its last enemy; otherwise the time left over would resume when the next
    // one appears.
    if (!nearest) {
        m_retreatLeft = 0.f;
        return std::nullopt;
    }
    const engine::Vector3 at = nearest->GetTransform().Position();
    const auto* status = dynamic_cast<const CharacterStatus*>(level->PlayerStatus());
    // With a maximum of 100 the hero is low at 29 but not at 31; without a status it never counts
    // as low.
    const bool low = status && status->GetHealth() < kLowHealth * static_cast<float>(status->GetStats().maxHealth);
    // A running retreat no longer looks at health. Its direction is worked out anew each call, and
    // it ends early when no way is left.
    if (m_retreatLeft > 0.f) {
        m_retreatLeft -= dt;
        if (std::optional<engine::Vector2> away = RetreatFrom(from, at)) return away;
        m_retreatLeft = 0.f;
    } else if (low && nearestDistance < kDangerDistance && m_retreatPause <= 0.f) {
        if (std::optional<engine::Vector2> away = RetreatFrom(from, at)) {
            engine::Log::Info("Autoplay: low on health, backing away");
            m_retreatLeft = kRetreatTime;
            // The pause also runs during the retreat, so it covers both: 4.2 seconds are set, a
            // full retreat uses 1.2 and 3 remain.
            m_retreatPause = kRetreatTime + kRetreatPause;
            return away;
        }
    }
    const engine::Vector2 towards = FlatDirection(from, at);
    return nearestDistance > kLeanDistance ? towards : towards * 0.2f;
}

// Away from the enemy, or to either side of that when a wall is behind; none when it is cornered. A way that
// leads into an exit is no way out: the fight would be left, not won.
std::optional<engine::Vector2> AutoplayFight::RetreatFrom(const engine::Vector3& from, const engine::Vector3& enemy) {
    const engine::Vector2 away = -FlatDirection(from, enemy);
    engine::NavigationSystem* navigation = FightNavigation();
    m_exits.clear();
    if (const LevelManager* level = LevelManager::Instance()) level->GetGameObject().GetComponentsInChildren(m_exits);
    const engine::Vector2 side(-away.y, away.x);
    // Straight back comes first, then 45 degrees to either side: away (1, 0) also gives about
    // (0.71, 0.71) and (0.71, -0.71).
    for (const engine::Vector2& way : {away, glm::normalize(away + side), glm::normalize(away - side)}) {
        const engine::Vector3 to = from + engine::Vector3(way.x, 0.f, way.y) * kRetreatRoom;
        // Measured from the end of the step, not from the hero, which may therefore start near an
        // exit.
        const bool intoExit = std::any_of(m_exits.begin(), m_exits.end(), [&](const SwitchLevelTrigger* exit) {
            const engine::Vector3 p = exit->GetTransform().Position();
            return glm::length(engine::Vector2(p.x - to.x, p.z - to.z)) < kExitKeepOff;
        });
        if (intoExit) continue;
        engine::NavRaycastHit hit;
        if (!navigation || !navigation->Raycast(from, to, hit)) return way;
    }
    return std::nullopt;
}

void AutoplayFight::AnswerDeathWindow(float dt) {
    const LevelManager* level = LevelManager::Instance();
    const ICharacterStatus* status = level ? level->PlayerStatus() : nullptr;
    // Any health clears both marks, so each death gets its own look and its own try at the ad.
    if (!status || status->GetHealth() != 0) {
        m_deadFor = 0.f;
        m_answered = false;
        return;
    }
    const GameUIManager* ui = GameUIManager::Instance();
    UIDeath* window = ui ? ui->GetGameObject().GetComponentInChildren<UIDeath>() : nullptr;
    if (!window || window->IsClosing()) return;
    m_deadFor += dt;
    if (m_deadFor < kDeathLookTime) return;
    GameRewardedAdButton* revive = window->m_rvButtonRevive.Get();
    // Must come before the choice below, which would go home while the ad is still running, since
    // it is already marked as answered.
    if (revive && revive->IsWaitingOnAd()) return;
    // One try per death: if the ad ends and the hero is still dead, the mark sends a later call
    // home.
    if (m_reviveByAd && revive && revive->CanBePressed() && !m_answered) {
        engine::Log::Info("Autoplay: watching the revive ad");
        m_answered = true;
        if (engine::Button* button = revive->GetButton()) button->OnClick();
        return;
    }
    engine::Log::Info("Autoplay: going home from the death window");
    window->GoHome();
}

}  // namespace game
