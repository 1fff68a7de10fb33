#pragma once
// Plays the step animations of a UIWindowAnimationData on an interface element, on unscaled time (so it keeps
// moving while the game is paused): each step moves the element's anchored position to an offset from where it
// started, scales it and tints its graphics along a gradient. One animation plays at a time; when its last step
// ends the final action runs.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/framework/UIElementTypes.h"
#include "ui/framework/UITemplateCheck.h"
#include "ui/framework/UIWindowAnimationData.h"

#include <vector>

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class UIWindowAnimator final : public engine::Component, public IUITemplateCheck {
public:
    using FinalAction = game::FinalAction;

    static void Describe(engine::Fields<UIWindowAnimator>& f);
    engine::AssetRef<UIWindowAnimationData> m_animationData;
    bool m_autoStart = true;                     // play m_autoStartAnimationIndex whenever the element is enabled
    int m_autoStartAnimationIndex = 0;
    bool m_autoSetGraphics = true;               // colour every graphic below (those with a mask excepted)
    std::vector<engine::Ref<engine::Graphic>> m_graphics;   // coloured when m_autoSetGraphics is off
    bool m_colorAlphaOnly = true;                // keep the graphics' hues, fade them by the gradient's alpha
    bool m_updatePosition = true;
    bool m_updateScale = true;

    // Starts over from the element's initial pose; without m_autoStart nothing plays until PlayAnimation.
    void Restart();
    void PlayAnimation(int animationIndex, FinalAction finalAction);
    // Moves the element to a screen point (pixels, origin top left) and makes that its initial position.
    void SetInitialPosition(engine::Vector2 screenPosition);
    bool IsPlayingAnimation() const;
    const UIWindowAnimation* GetCurrentAnimation() const;
    int AnimationIndex() const { return m_animationIndex; }
    int StepIndex() const { return m_stepIndex; }
    engine::Vector2 InitialPosition() const { return m_initialPosition; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void Initialize(engine::RectTransform& rect);
    void Advance(float unscaledDelta);
    void ApplyPose(const UIWindowAnimationStep& step, float t);
    void RunFinalAction();

    FinalAction m_finalAction = FinalAction::None;
    int m_animationIndex = -1;   // -1: none playing
    int m_stepIndex = 0;
    float m_timer = 0.f;
    engine::Vector2 m_initialPosition {0.f, 0.f};
    engine::Vector3 m_initialScale {1.f};
    engine::Vector2 m_stepStartPosition {0.f, 0.f};
    engine::Vector3 m_stepStartScale {1.f};
    bool m_initialized = false;
    bool m_playedSinceEnable = false;   // a PlayAnimation made while enabling; the enable hook must not undo it
    engine::Ref<engine::RectTransform> m_rectTransform;
    std::vector<engine::Color> m_originalColors;   // one per entry of m_graphics
};

}  // namespace game
