/*
 * Takes a window from opening to its final action. OnEnable starts the opening animation and
 * clears what an earlier use left behind; StartClose stores the final action, starts the closing
 * animation and sets the closing flag; Update then polls IsPlayingAnimation and calls
 * ExecuteFinalAction once it reports false. Apart from that, spawned elements are kept in
 * m_windowElements, whose size decides the grid cell of the next one.
 */
#include "ui/framework/UIWindow.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/animation/Animator.h"
#include "engine/app/Engine.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIWindowAnimator.h"

#include <cmath>

namespace game {

void UIWindow::Describe(engine::Fields<UIWindow>& f) { DescribeWindow(f); }

void UIWindow::Awake() {
    m_windowAnimator = GetComponent<UIWindowAnimator>();
    m_engineAnimator = GetComponent<engine::Animator>();
    m_transform = &engine::RectTransform::Require(GetGameObject());
    m_input = engine::Input::Find();
}

void UIWindow::OnEnable() {
    if (m_animationType == WndAnimationType::WindowAnimator) {
        // The window keeps its final action in m_finalAction and runs it itself, so the animator
        // is given None here and when closing.
        if (UIWindowAnimator* animator = m_windowAnimator.Get()) animator->PlayAnimation(0, FinalAction::None);
    } else if (m_animationType == WndAnimationType::EngineAnimator) {
        if (engine::Animator* animator = m_engineAnimator.Get(); animator && !m_isOpenAnimParamName.empty()) {
            animator->SetBool(m_isOpenAnimParamName, true);
        }
    }
    // A window enabled again must not carry out an old close, so the pending action and the
    // closing flag are both cleared.
    m_finalAction = FinalAction::None;
    SetClosing(false);
    // The tap that opened the window may be released after it appears. Without a press seen since
    // then, that release doesn't count as a tap outside.
    m_pressSeen = false;
    EventManager::ProcessEventNow(UIWindowStateEvent(true, m_soundsEnabled, GetGameObject().Name(), this));
}

void UIWindow::OnDisable() {
    if (m_autoDestroySpawnedElementsOnDisable) DespawnUIElements();
}

void UIWindow::StartClose(FinalAction finalAction) {
    // While a close is running, a further call is ignored and the first final action stands.
    if (IsClosing()) return;
    // An inactive window has no animation to wait for: it is destroyed at once if asked, and a
    // request to disable it is already met. Neither OnStartClose nor the state event is sent.
    if (!GetGameObject().ActiveInHierarchy()) {
        if (finalAction == FinalAction::DestroySelf) GetWorld().Destroy(GetGameObject());
        return;
    }
    m_finalAction = finalAction;
    if (m_animationType == WndAnimationType::WindowAnimator) {
        if (UIWindowAnimator* animator = m_windowAnimator.Get()) {
            animator->PlayAnimation(m_windowAnimatorCloseAnimIndex, FinalAction::None);
        }
    } else if (m_animationType == WndAnimationType::EngineAnimator) {
        if (engine::Animator* animator = m_engineAnimator.Get(); animator && !m_isOpenAnimParamName.empty()) {
            animator->SetBool(m_isOpenAnimParamName, false);
        }
    }
    // Set before the callbacks, so a listener that calls StartClose again returns at once and
    // PendingFinalAction already has its value.
    SetClosing(true);
    OnStartClose();
    EventManager::ProcessEventNow(UIWindowStateEvent(false, m_soundsEnabled, GetGameObject().Name(), nullptr));
    // Without an animation the window ends within this call, after the listeners have been told;
    // otherwise Update finishes the job.
    if (m_animationType == WndAnimationType::None) ExecuteFinalAction();
}

bool UIWindow::OnBackKey() {
    switch (m_backKeyReaction) {
        case WndBackKeyReaction::Pass: return false;
        case WndBackKeyReaction::Block: return true;
        case WndBackKeyReaction::Close:
            if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
            return true;
    }
    return false;
}

void UIWindow::Update() {
    if (m_input) {
        // The press is stored before the release is tested, so a press and release within one
        // frame are judged by the new position.
        if (m_input->PointerPressed()) {
            m_mouseLastClickedPosition = m_input->PointerPosition();
            m_pressSeen = true;
        }
        const engine::RectTransform* rect = m_transform.Get();
        // The place of the press decides, not that of the release: a drag that starts inside the
        // window and ends outside doesn't close it.
        if (m_outOfBoundsReaction != WndOutOfBoundsReaction::None && !IsClosing() && IsInteractable() &&
            m_input->PointerReleased() && m_pressSeen && rect && !rect->ContainsScreenPoint(m_mouseLastClickedPosition)) {
            if (UIManager* manager = UIManager::InstanceBase()) {
                if (m_outOfBoundsReaction == WndOutOfBoundsReaction::Disable) {
                    manager->DeactivateUIElement(this);
                } else {
                    manager->RemoveUIElement(this);
                }
            }
            return;
        }
    }
    if (IsClosing() && !IsPlayingAnimation()) ExecuteFinalAction();
}

void UIWindow::ExecuteFinalAction() {
    // Flag and action are cleared before acting, so hooks run by the deactivation find no close
    // pending.
    SetClosing(false);
    const FinalAction action = std::exchange(m_finalAction, FinalAction::None);
    if (action == FinalAction::DestroySelf) {
        GetWorld().Destroy(GetGameObject());
    } else if (action == FinalAction::DisableSelf) {
        GetGameObject().SetActive(false);
    }
}

UIWindowAnimator* UIWindow::WindowAnimator() const { return m_windowAnimator.Get(); }

// A missing animator counts as not playing, so a close can't wait for an animation that isn't
// there.
bool UIWindow::IsPlayingAnimation() const {
    switch (m_animationType) {
        case WndAnimationType::None: return false;
        case WndAnimationType::WindowAnimator: {
            const UIWindowAnimator* animator = m_windowAnimator.Get();
            return animator && animator->IsPlayingAnimation();
        }
        case WndAnimationType::EngineAnimator: {
            const engine::Animator* animator = m_engineAnimator.Get();
            if (!animator || animator->LayerCount() == 0) return false;
            const std::string_view state = animator->GetCurrentStateName(0);
            if (state.empty()) return false;   // no state information: nothing to wait for
            // Rest means the state "Idle" with no transition running. Any other named state counts
            // as playing, so the state machine has to return to "Idle" before a close can finish.
            return state != "Idle" || animator->IsInTransition(0);
        }
    }
    return false;
}

bool UIWindow::IsAnimatorAtClipEnd() const {
    const engine::Animator* animator = m_engineAnimator.Get();
    if (!animator || animator->LayerCount() == 0) return false;
    const std::optional<float> time = animator->GetNormalizedTime(0);
    // The margin below 1 allows for rounding in the normalized time; a state without a time counts
    // as not at its end.
    return time && *time >= 0.999f && !animator->IsInTransition(0);
}

void UIWindow::SpawnUIElements(const engine::Template& element, engine::Vector2 originPosition,
                               engine::Vector2 offsetBetweenItems, int numElements, int numElementsPerRowOverwrite,
                               bool optimalNumElementsPerRow, engine::Transform* parentTransform,
                               bool useTemplateOrigin) {
    int perRow;
    if (optimalNumElementsPerRow) {
        const engine::RectTransform* rect = m_transform.Get();
        const float width = rect ? rect->Size().x : 0.f;
        // A width of 800 with a step of 150 gives 5 columns. A step wider than the window gives 0,
        // which is handled below as one endless row, and a step of 0 gives a single column.
        perRow = offsetBetweenItems.x == 0.f ? 1 : static_cast<int>(std::trunc(width / offsetBetweenItems.x));
    } else {
        perRow = numElementsPerRowOverwrite < 2 ? 1 : numElementsPerRowOverwrite;
    }
    engine::Transform& parent = parentTransform ? *parentTransform : GetTransform();
    for (int index = 0; index < numElements; ++index) {
        if (!ShouldSpawnUIElement(index)) continue;
        engine::GameObject& spawned = engine::Instantiate(element, &parent);
        engine::RectTransform& rect = engine::RectTransform::Require(spawned);
        // Read from the new copy before its position is overwritten below.
        const engine::Vector2 origin = useTemplateOrigin ? rect.AnchoredPosition() : originPosition;
        // Cells are counted by elements held, not by index. If index 1 is skipped, index 2 takes
        // cell 1 and leaves no gap, and a second call carries on where the first ended unless the
        // list was cleared.
        const int n = static_cast<int>(m_windowElements.size());
        if (perRow == 0) {
            rect.SetAnchoredPosition({origin.x + offsetBetweenItems.x * static_cast<float>(n), origin.y});
        } else {
            // With 3 per row, element 4 lands in column 1 of row 1. The y step is subtracted
            // because rows run downwards.
            rect.SetAnchoredPosition({origin.x + offsetBetweenItems.x * static_cast<float>(n % perRow),
                                      origin.y - offsetBetweenItems.y * static_cast<float>(n / perRow)});
        }
        // Gets the loop index, which runs ahead of the cell number once an element has been
        // skipped.
        InitializeUIElement(spawned, index);
        m_windowElements.emplace_back(spawned);
    }
}

void UIWindow::DespawnUIElements() {
    for (const auto& element : m_windowElements) {
        // Elements destroyed elsewhere in the meantime give null here and are passed over.
        if (engine::GameObject* object = element.Get()) GetWorld().Destroy(*object);
    }
    m_windowElements.clear();
}

std::string UIWindow::TemplateProblem(const engine::Template& source, int node) const {
    if (m_animationType == WndAnimationType::WindowAnimator) {
        const UIWindowAnimator* animator = UITemplateCheck::FindOnNode<UIWindowAnimator>(source, node);
        if (!animator) return "m_animationType is WindowAnimator but the object has no UIWindowAnimator";
        if (animator->m_animationData) {
            const int count = static_cast<int>(animator->m_animationData->m_animations.size());
            // With two animations the valid indices are 0 and 1, so the default close index of 1
            // needs at least two. An animator without animation data skips this test.
            if (count < 1 || m_windowAnimatorCloseAnimIndex < 0 || m_windowAnimatorCloseAnimIndex >= count) {
                return "m_windowAnimatorCloseAnimIndex " + std::to_string(m_windowAnimatorCloseAnimIndex) +
                       " is not an animation of \"" + animator->m_animationData.Name() + "\"";
            }
        }
    } else if (m_animationType == WndAnimationType::EngineAnimator) {
        if (!UITemplateCheck::FindOnNode<engine::Animator>(source, node)) {
            return "m_animationType is EngineAnimator but the object has no Animator";
        }
    }
    return {};
}

}  // namespace game
