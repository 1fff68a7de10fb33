#pragma once
// A world-space text that flies and fades in steps (plus-amount texts over collected loot): each step moves it
// from where the previous one ended to an offset from its start position and fades it to an alpha, linearly
// or along curves, on scaled time after every frame's updates. Renderers listed in m_fadeRenderers fade along.
// After the last step it goes back to its pool (or is destroyed) when asked to.

#include "core/ObjectHandle.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string_view>
#include <vector>

namespace engine {
class MeshRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

struct FadingTextStep {
    static void Describe(engine::Fields<FadingTextStep>& f);
    float duration = 1.f;                          // seconds of game time
    engine::Vector3 endPosition {0.f, 0.f, 0.f};   // metres from the start position
    float endAlpha = 1.f;
    bool useCurves = false;
    engine::AnimationCurve m_alphaCurve;           // progress 0..1 → alpha
    engine::AnimationCurve interpolationCurveX;    // progress 0..1 → 0..1 of the way, per axis
    engine::AnimationCurve interpolationCurveY;
    engine::AnimationCurve interpolationCurveZ;
};

class UIFadingText final : public engine::Component {
public:
    static void Describe(engine::Fields<UIFadingText>& f);
    engine::Ref<engine::TextRenderer> m_textWorldSpace;
    std::vector<engine::Ref<engine::MeshRenderer>> m_fadeRenderers;
    std::vector<FadingTextStep> m_steps;

    // Starts over from the current position: shows `text` after `delay` seconds, then plays the steps.
    void Create(std::string_view text, float delay, bool autoDestroy, ObjectHandle objectHandle);
    bool Done() const { return m_stepIndex >= static_cast<int>(m_steps.size()); }

    void Awake() override;
    void LateUpdate() override;

private:
    void SetAlpha(float alpha);
    void SetVisible(bool visible);

    engine::Vector3 m_startPosition {0.f};
    engine::Vector3 m_stepStartPosition {0.f};
    float m_stepStartAlpha = 1.f;
    float m_timer = 0.f;
    int m_stepIndex = 0;
    float m_delay = 0.f;
    bool m_autoDestroy = false;
    ObjectHandle m_objectHandle;
};

}  // namespace game
