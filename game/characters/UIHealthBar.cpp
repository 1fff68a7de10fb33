/*
 * Bind ties the bar to a character, and from then on each update reads that character's position,
 * scale, colour and health and writes them to the bar. The character is held by a reference that
 * turns empty when it is gone, which ends the bar.
 */
#include "game/characters/UIHealthBar.h"

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterStatus.h"
#include "ui/framework/UIManager.h"

namespace game {

void UIHealthBar::Describe(engine::Fields<UIHealthBar>& f) {
    f("m_fillImage", &UIHealthBar::m_fillImage)("m_lerpSpeed", &UIHealthBar::m_lerpSpeed);
}

void UIHealthBar::Awake() {
    m_transform = engine::RectTransform::Of(GetGameObject());
    m_defaultScale = GetTransform().LocalScale();
}

CharacterStatus* UIHealthBar::Character() const { return m_charStatus.Get(); }

void UIHealthBar::Bind(CharacterStatus& character) {
    m_charStatus = &character;
    m_bound = true;
}

void UIHealthBar::Update() {
    // Tells a bar not bound yet from one whose character is gone; both have an empty reference,
    // but only the second is removed.
    if (!m_bound) return;
    const CharacterStatus* character = m_charStatus.Get();
    if (!character) {
        m_bound = false;
        if (UIManager* manager = UIManager::InstanceBase()) {
            manager->RemoveUIElement(this);
        } else {
            GetWorld().Destroy(GetGameObject());
        }
        return;
    }
    if (const engine::Camera* camera = engine::Camera::Main(); camera && m_transform) {
        const engine::Vector3 screen =
            camera->WorldToScreenPoint(character->GetTransform().Position() + character->m_healthBarOffsetWorldSpace);
        // A point behind the camera has no usable screen place, so the bar stays where it was.
        if (screen.z > 0.f) m_transform->MoveToScreenPoint({screen.x, screen.y});
    }
    GetTransform().SetLocalScale(m_defaultScale * character->m_healthBarScale);
    if (engine::Image* fill = m_fillImage.Get()) {
        const int maxHealth = character->GetStats().maxHealth;
        const float target = maxHealth > 0 ? static_cast<float>(character->GetHealth()) / static_cast<float>(maxHealth) : 0.f;
        // At speed 5 a frame of 0.02 s closes a tenth of the gap; from 0.2 s on, the clamp lands
        // exactly on the target.
        const float t = engine::Clamp01(m_lerpSpeed * engine::Time::Current().UnscaledDeltaTime());
        fill->SetFillAmount(engine::LerpUnclamped(fill->FillAmount(), target, t));
        fill->SetColor(character->m_healthBarColor);
    }
}

}  // namespace game
