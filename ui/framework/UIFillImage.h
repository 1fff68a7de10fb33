#pragma once
// A fill bar (an image of the filled type) that glides to its target amount and flashes a colour on change:
// the positive colour when the value grows, the negative one when it drops, fading back to its own colour.
// Runs on unscaled time.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/framework/UITemplateCheck.h"

namespace engine {
class Image;
}

namespace game {

class UIFillImage final : public engine::Component, public IUITemplateCheck {
public:
    static void Describe(engine::Fields<UIFillImage>& f);
    float m_smoothTime = 0.5f;                              // seconds to (nearly) reach the target
    float m_colorAnimDuration = 0.5f;                       // seconds to the flash colour, and as long back
    engine::Color m_colorPositive {0.f, 1.f, 0.f, 1.f};
    engine::Color m_colorNegative {1.f, 0.f, 0.f, 1.f};

    void SetTargetValue(float value);
    float TargetValue() const { return m_targetValue; }
    engine::Image* GetImage() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    engine::Ref<engine::Image> m_image;
    float m_targetValue = 0.f;
    engine::Color m_targetColor;
    float m_velocity = 0.f;
    engine::Color m_colorDefault;
    Timer m_colorTimer;
    bool m_backToDefaultColor = false;
    float m_fillAmountDefault = 0.f;
};

}  // namespace game
