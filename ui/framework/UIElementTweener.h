#pragma once
// A short list of delay, scale and move steps played through the tweening facility on unscaled time, typically
// each time the element is enabled (a badge that pops in, a hint that slides up).

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

namespace game {

enum class UITweenStepType : int32_t { Delay = 0, Scale = 1, ScaleNonUniform = 2, MoveAnchorPos = 3 };

struct UITweenStep {
    static void Describe(engine::Fields<UITweenStep>& f);
    UITweenStepType type = UITweenStepType::Delay;
    float duration = 1.f;                         // seconds, before m_animationSpeed
    float endValue1D = 0.f;                       // Scale
    engine::Vector2 endValue2D {0.f, 0.f};        // ScaleNonUniform, MoveAnchorPos (canvas units)
};

class UIElementTweener final : public engine::Component {
public:
    static void Describe(engine::Fields<UIElementTweener>& f);
    bool m_autoPlay = true;          // play each time the element is enabled
    bool m_resetPosition = true;     // start each play from the position the element had when created
    float m_animationSpeed = 1.f;    // step durations are divided by it; above 0
    std::vector<UITweenStep> m_steps;

    // Nothing while it plays; otherwise starts over from the recorded scale (and position).
    void PlayAnimation();
    bool IsPlaying() const { return m_sequence.IsPlaying(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BuildSequence();

    engine::Sequence m_sequence;
    engine::Vector2 m_startPosition {0.f, 0.f};   // anchored
    engine::Vector3 m_startScale {1.f};
};

}  // namespace game

template <> struct engine::EnumNames<game::UITweenStepType> {
    static constexpr std::pair<game::UITweenStepType, std::string_view> values[] = {
        {game::UITweenStepType::Delay, "Delay"}, {game::UITweenStepType::Scale, "Scale"},
        {game::UITweenStepType::ScaleNonUniform, "ScaleNonUniform"},
        {game::UITweenStepType::MoveAnchorPos, "MoveAnchorPos"}};
};
