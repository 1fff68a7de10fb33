#pragma once
// A character's floating health bar: follows the character's screen point, scales with the character's setting
// and glides its fill toward health ÷ maximum health on unscaled time. It removes itself once its character is
// gone.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "ui/framework/UIElement.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class CharacterStatus;

class UIHealthBar final : public UIElement {
public:
    static void Describe(engine::Fields<UIHealthBar>& f);
    engine::Ref<engine::Image> m_fillImage;   // drawn by fill amount
    float m_lerpSpeed = 5;                    // per second

    void Bind(CharacterStatus& character);
    CharacterStatus* Character() const;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<CharacterStatus> m_charStatus;
    engine::Ref<engine::RectTransform> m_transform;
    engine::Vector3 m_defaultScale {1.f};
    bool m_bound = false;
};

}  // namespace game
