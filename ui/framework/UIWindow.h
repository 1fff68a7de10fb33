#pragma once
// A managed element that opens and closes with an animation (its own step animator, the engine's animation
// state machine, or none), tells the event bus when it opens and closes, may close on a tap outside itself or on
// the back key, and can lay out spawned child elements in a grid.
//
// Opening is the enable hook: the opening animation restarts and a UIWindowStateEvent goes out at once.
// Closing (StartClose) plays the closing animation and, once it has finished, runs the final action the manager
// asked for (deactivate a unique window, destroy the others).

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIElement.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Input;
class RectTransform;
class Template;
class Transform;
}  // namespace engine

namespace game {

class UIWindowAnimator;

enum class WndAnimationType : int32_t { None = 0, WindowAnimator = 1, EngineAnimator = 2 };
enum class WndOutOfBoundsReaction : int32_t { None = 0, Disable = 1, Destroy = 2 };
// What the window does with the back key when it is the topmost element that can take it.
enum class WndBackKeyReaction : int32_t {
    Pass = 0,    // ignores it; elements below may take it
    Block = 1,   // takes it and does nothing (the loading screen, a dialog that needs an answer)
    Close = 2,   // closes through the window manager
};

class UIWindow : public UIElement {
public:
    static void Describe(engine::Fields<UIWindow>& f);
    // Derived windows list these first in their own Describe.
    template <class T> static void DescribeWindow(engine::Fields<T>& f) {
        f("m_animationType", &UIWindow::m_animationType)(
            "m_windowAnimatorCloseAnimIndex", &UIWindow::m_windowAnimatorCloseAnimIndex)(
            "m_isOpenAnimParamName", &UIWindow::m_isOpenAnimParamName)(
            "m_outOfBoundsReaction", &UIWindow::m_outOfBoundsReaction)("m_backKeyReaction", &UIWindow::m_backKeyReaction);
    }
    WndAnimationType m_animationType = WndAnimationType::None;
    int m_windowAnimatorCloseAnimIndex = 1;           // the opening animation is index 0
    std::string m_isOpenAnimParamName = "IsOpen";     // engine animator: a bool parameter, true while open
    WndOutOfBoundsReaction m_outOfBoundsReaction = WndOutOfBoundsReaction::None;   // a tap outside the window
    WndBackKeyReaction m_backKeyReaction = WndBackKeyReaction::Pass;

    engine::Event<> OnStartClose;
    bool m_autoDestroySpawnedElementsOnDisable = true;
    bool m_soundsEnabled = true;   // copied into the window-state events (the audio manager plays by it)

    void StartClose(FinalAction finalAction) override;
    bool OnBackKey() override;

    // Spawns up to numElements copies of a template in a grid, row after row from originPosition (or the
    // template's own anchored position), under parentTransform or the window.
    void SpawnUIElements(const engine::Template& element, engine::Vector2 originPosition,
                         engine::Vector2 offsetBetweenItems, int numElements, int numElementsPerRowOverwrite,
                         bool optimalNumElementsPerRow, engine::Transform* parentTransform, bool useTemplateOrigin);
    void DespawnUIElements();
    const std::vector<engine::Ref<engine::GameObject>>& SpawnedElements() const { return m_windowElements; }

    bool IsPlayingAnimation() const;
    // Engine animator only: the current state has played to its end and no transition runs.
    bool IsAnimatorAtClipEnd() const;
    FinalAction PendingFinalAction() const { return m_finalAction; }
    UIWindowAnimator* WindowAnimator() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::string TemplateProblem(const engine::Template& source, int node) const override;

protected:
    virtual bool ShouldSpawnUIElement(int index) { return true; }
    virtual void InitializeUIElement(engine::GameObject& element, int index) {}
    void ExecuteFinalAction();

private:
    engine::Ref<UIWindowAnimator> m_windowAnimator;
    engine::Ref<engine::Animator> m_engineAnimator;
    engine::Ref<engine::RectTransform> m_transform;
    engine::Input* m_input = nullptr;   // an engine system: lives as long as the engine
    std::vector<engine::Ref<engine::GameObject>> m_windowElements;
    engine::Vector2 m_mouseLastClickedPosition {0.f, 0.f};
    bool m_pressSeen = false;   // a press was remembered since the window opened
    FinalAction m_finalAction = FinalAction::None;
};

}  // namespace game

template <> struct engine::EnumNames<game::WndAnimationType> {
    static constexpr std::pair<game::WndAnimationType, std::string_view> values[] = {
        {game::WndAnimationType::None, "None"}, {game::WndAnimationType::WindowAnimator, "WindowAnimator"},
        {game::WndAnimationType::EngineAnimator, "EngineAnimator"}};
};
template <> struct engine::EnumNames<game::WndOutOfBoundsReaction> {
    static constexpr std::pair<game::WndOutOfBoundsReaction, std::string_view> values[] = {
        {game::WndOutOfBoundsReaction::None, "None"}, {game::WndOutOfBoundsReaction::Disable, "Disable"},
        {game::WndOutOfBoundsReaction::Destroy, "Destroy"}};
};
template <> struct engine::EnumNames<game::WndBackKeyReaction> {
    static constexpr std::pair<game::WndBackKeyReaction, std::string_view> values[] = {
        {game::WndBackKeyReaction::Pass, "Pass"}, {game::WndBackKeyReaction::Block, "Block"},
        {game::WndBackKeyReaction::Close, "Close"}};
};
