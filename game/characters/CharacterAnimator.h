#pragma once
// Feeds a character's animation state machine and hides far-away characters. The state machine's contract:
// float "speed" (walk speed), bool "isAttacking" (pulsed true for 0.1 s to start a swing), bool "isSpinning",
// bool "sitting" (minions), and the layer "Torso" whose state "Swing Axe" means the character is attacking.
// Clips mark the walk cycle's foot contacts with "footstep" events, which OnFootstep passes on.

#include "core/Timer.h"
#include "engine/animation/AnimatorIds.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/CharacterType.h"

#include <vector>

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace game {

class CharacterStatus;
class CharacterTransform;
class ICharacterInput;

class CharacterAnimator final : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterAnimator>& f);
    engine::Ref<CharacterStatus> m_charStatus;   // optional: spinning and the spin's ban on swings
    float m_attackDuration = 0;                  // seconds; kept for designers, not read

    static constexpr float kSwingPulseDuration = 0.1f;   // seconds "isAttacking" stays true

    // Starts a swing unless one is under way or the character spins.
    void SwingAxe();
    void SetWalkSpeed(float speed);
    float WalkSpeed() const { return m_walkSpeed; }
    bool IsAttacking() const { return m_isAttacking; }
    // The "Torso" layer plays "Swing Axe".
    bool IsInAttackState() const;
    // Game time since the current (or last) attack began.
    float TimeSinceAttackStarted() const;
    CharacterType Type() const { return m_charType; }
    ICharacterInput* Input() const;
    // At each foot contact of the playing clips, so footsteps keep the pace of the legs.
    engine::Event<>& OnFootstep() { return m_onFootstep; }

    void Awake() override;
    void Update() override;

private:
    // The contract's names as ids of the animator's controller, resolved again only when it changes.
    struct AnimatorIds {
        const engine::AnimatorController* controller = nullptr;
        engine::AnimatorParameterId speed, isAttacking, isSpinning, sitting;
        engine::AnimatorStateId swing;
    };

    bool SeesSpin() const;
    void CullByDistance();
    const AnimatorIds& Ids(const engine::Animator& animator) const;

    float m_walkSpeed = 0;
    bool m_isAttacking = false;
    double m_timeAttackStarted = 0;
    Timer m_timer;
    CharacterType m_charType = CharacterType::None;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<ICharacterInput> m_input;
    engine::Ref<CharacterTransform> m_charTransform;
    std::vector<engine::Ref<engine::MeshRenderer>> m_renderers;   // non-players only
    mutable AnimatorIds m_ids;
    engine::Event<> m_onFootstep;
    engine::Subscription m_clipEvents;
};

}  // namespace game
