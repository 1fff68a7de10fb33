/*
 * Reads the bar's fill amount once per update, gives the target the matching active state, and
 * disables itself at the first amount above zero.
 */
#include "ui/game/UIShowWhenFilling.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void UIShowWhenFilling::Describe(engine::Fields<UIShowWhenFilling>& f) {
    f("m_fillImage", &UIShowWhenFilling::m_fillImage)("m_target", &UIShowWhenFilling::m_target);
}

// Checked here too, so an empty bar is already hidden at start.
void UIShowWhenFilling::Start() { Update(); }

void UIShowWhenFilling::Update() {
    const engine::Image* fill = m_fillImage.Get();
    engine::GameObject* target = m_target.Get();
    if (!fill || !target) return;
    const bool filling = fill->FillAmount() > 0.f;
    if (target->ActiveSelf() != filling) target->SetActive(filling);
    if (filling) SetEnabled(false);
}

}  // namespace game
