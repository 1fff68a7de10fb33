/*
 * Turns what a character does into animator parameters, and reads the attack back from the
 * animator. SwingAxe only raises a bool and starts a timer; Update lowers the bool again, and the
 * character counts as attacking once the torso layer is in its swing state. Awake has to find the
 * animator and the input first, since the character's type, its position for the distance check
 * and the list of renderers to hide depend on them. Update also switches the animator and those
 * renderers by the distance to the level's player.
 */
#include "game/characters/CharacterAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterStatus.h"
#include "game/characters/CharacterTransform.h"
#include "game/flow/Functions.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ICharacterInput.h"
#include "game/shared/IMinionInput.h"

namespace game {
namespace {

constexpr const char* kSpeed = "speed";
constexpr const char* kIsAttacking = "isAttacking";
constexpr const char* kIsSpinning = "isSpinning";
constexpr const char* kSitting = "sitting";
constexpr const char* kTorsoLayer = "Torso";
constexpr const char* kSwingState = "Swing Axe";
constexpr const char* kFootstepEvent = "footstep";

// Starts at the object itself and climbs, so the nearest input wins; null when nothing up to the
// root has one.
ICharacterInput* InputInParents(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (ICharacterInput* input = ICharacterInput::Of(t->GetGameObject())) return input;
    }
    return nullptr;
}

}  // namespace

void CharacterAnimator::Describe(engine::Fields<CharacterAnimator>& f) {
    f("m_charStatus", &CharacterAnimator::m_charStatus)("m_attackDuration", &CharacterAnimator::m_attackDuration);
}

const CharacterAnimator::AnimatorIds& CharacterAnimator::Ids(const engine::Animator& animator) const {
    // The ids belong to one controller, so the cached set is replaced when the animator has been
    // given another; otherwise the name lookups are skipped.
    if (animator.Controller() != m_ids.controller) {
        m_ids.controller = animator.Controller();
        m_ids.speed = animator.ParameterId(kSpeed);
        m_ids.isAttacking = animator.ParameterId(kIsAttacking);
        m_ids.isSpinning = animator.ParameterId(kIsSpinning);
        m_ids.sitting = animator.ParameterId(kSitting);
        m_ids.swing = animator.StateId(kTorsoLayer, kSwingState);
    }
    return m_ids;
}

void CharacterAnimator::Awake() {
    // The animator sits on the model, on this object or (for a character whose look is its own template) below it.
    engine::Animator* animator = GetComponentInChildren<engine::Animator>(true);
    m_animator = animator;
    if (animator) Ids(*animator);
    if (const std::optional<int> footstep = animator ? animator->FindClipEvent(kFootstepEvent) : std::nullopt) {
        // The id is copied into the handler because footstep ends with this if, before the events
        // come.
        m_clipEvents = animator->OnClipEvent().Subscribe([this, id = *footstep](int event) {
            if (event == id) m_onFootstep();
        });
    }
    if (ICharacterInput* input = InputInParents(GetGameObject())) {
        m_input = input;
        m_charType = Functions::GetCharacterTypeByTag(input->GetGameObject().GetTag());
        m_charTransform = input->GetGameObject().GetComponent<CharacterTransform>();
    }
    // A character without an input keeps type None and has its renderers gathered too. The
    // player's list stays empty, so distance never hides its model.
    if (m_charType != CharacterType::Player) {
        std::vector<engine::MeshRenderer*> renderers;
        GetGameObject().GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* renderer : renderers) m_renderers.emplace_back(renderer);
    }
    SetWalkSpeed(0);
    m_isAttacking = false;
}

ICharacterInput* CharacterAnimator::Input() const { return m_input.Get(); }

void CharacterAnimator::SetWalkSpeed(float speed) {
    m_walkSpeed = speed;
    if (engine::Animator* animator = m_animator.Get()) animator->SetFloat(Ids(*animator).speed, speed);
}

void CharacterAnimator::SwingAxe() {
    // m_isAttacking is set in Update from the animator and lags behind this call; until it turns
    // true, a second call starts the pulse again.
    if (m_isAttacking || SeesSpin()) return;
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(Ids(*animator).isAttacking, true);
    m_timer.Start(kSwingPulseDuration);
}

bool CharacterAnimator::IsInAttackState() const {
    const engine::Animator* animator = m_animator.Get();
    return animator && animator->IsInState(Ids(*animator).swing);
}

float CharacterAnimator::TimeSinceAttackStarted() const {
    return static_cast<float>(engine::Time::Current().GameTime() - m_timeAttackStarted);
}

bool CharacterAnimator::SeesSpin() const {
    const CharacterStatus* status = m_charStatus.Get();
    return status && status->GetBuff(BuffType::Spin).has_value();
}

void CharacterAnimator::Update() {
    m_timer.Update();
    CullByDistance();
    engine::Animator* animator = m_animator.Get();
    if (m_timer.Elapsed()) {
        m_timer.Stop();
        if (animator) animator->SetBool(Ids(*animator).isAttacking, false);
    }

    const bool attacking = IsInAttackState();
    // Only the change from false to true takes the time. m_isAttacking must still hold the last
    // frame's value here, so it is overwritten after this line.
    if (attacking && !m_isAttacking) m_timeAttackStarted = engine::Time::Current().GameTime();
    m_isAttacking = attacking;

    if (m_charStatus && animator) {
        const bool spinning = SeesSpin();
        animator->SetBool(Ids(*animator).isSpinning, spinning);
        // A swing asked for just before the spin began may still have its pulse up; it is
        // withdrawn here.
        if (spinning) animator->SetBool(Ids(*animator).isAttacking, false);
    }
    if (m_charType == CharacterType::Minion && animator) {
        // A minion whose input is not an IMinionInput leaves "sitting" as it was.
        if (const auto* minion = dynamic_cast<const IMinionInput*>(m_input.Get())) {
            animator->SetBool(Ids(*animator).sitting, minion->IsLootMinerFull());
        }
    }
}

void CharacterAnimator::CullByDistance() {
    const LevelManager* level = LevelManager::Instance();
    const GameManagerData* tuning = GameManager::Data();
    if (!level || !level->Player() || !tuning) return;
    const engine::Vector3 player = level->Player()->GetTransform().Position();
    const CharacterTransform* own = m_charTransform.Get();
    const engine::Vector3 self = own ? own->GetPosition() : GetTransform().Position();
    const float dx = player.x - self.x, dz = player.z - self.z;
    // Compares squares, which saves the root, and leaves out Y, so height alone never hides a
    // character. At exactly the range it counts as far.
    const bool near = dx * dx + dz * dz < tuning->m_rigidbodyDisableRange * tuning->m_rigidbodyDisableRange;
    if (engine::Animator* animator = m_animator.Get(); animator && animator->Enabled() != near) animator->SetEnabled(near);
    if (m_charType == CharacterType::Player) return;
    // From the end, so dropping a destroyed renderer does not skip the next one.
    for (size_t i = m_renderers.size(); i-- > 0;) {
        engine::MeshRenderer* renderer = m_renderers[i].Get();
        if (!renderer) {
            m_renderers.erase(m_renderers.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (renderer->Enabled() != near) {
            renderer->SetEnabled(near);
        }
    }
}

}  // namespace game
