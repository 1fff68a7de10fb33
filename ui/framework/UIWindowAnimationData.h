#pragma once
// Step animations of interface elements, a data asset:
//
//   {"data": "UIWindowAnimationData", "values": {"m_animations": [
//       {"m_steps": [{"duration": 0.25, "endScale": [1, 1], "colorGradient": {"alphas": [[0, 0], [1, 1]]}}]},
//       {"m_steps": [{"duration": 0.2, "endPosition": [0, -80], "colorGradient": {"alphas": [[1, 0], [0, 1]]}}]}]}}
//
// Windows open with animation 0 and close with animation 1.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Gradient.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

struct UIWindowAnimationStep {
    static void Describe(engine::Fields<UIWindowAnimationStep>& f);
    float duration = 1.f;                       // seconds of unscaled time, 0 or more
    engine::Vector2 endPosition {0.f, 0.f};     // canvas units from the element's initial anchored position
    engine::Vector2 endScale {1.f, 1.f};
    engine::Gradient colorGradient;             // over the step; multiplies the graphics' recorded colours
};

struct UIWindowAnimation {
    static void Describe(engine::Fields<UIWindowAnimation>& f);
    std::vector<UIWindowAnimationStep> m_steps {UIWindowAnimationStep {}};
};

struct UIWindowAnimationData {
    static void Describe(engine::Fields<UIWindowAnimationData>& f);
    std::vector<UIWindowAnimation> m_animations {UIWindowAnimation {}};

    // The sum of the step durations of an animation; 0 for an index the data does not have.
    float GetDuration(int animIndex) const;
    void Link(engine::DecodeContext& context);
};

}  // namespace game
