/*
 * Follows the state of a Selectable on the same object and fades a group of graphics to that
 * state's colour. Start collects the graphics with their original colours and applies the current
 * state at once; Update watches for a state change, restarts the timer and calls Apply until the
 * time has run out. Each target colour is the recorded colour times the state colour, so tints
 * never build up over repeated changes.
 */
#include "ui/framework/UIMultipleImageButton.h"

#include "engine/content/Fields.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

engine::Color StateColor(const engine::ColorBlock& colors, engine::SelectionState state) {
    switch (state) {
        case engine::SelectionState::Normal: return colors.normal * colors.multiplier;
        case engine::SelectionState::Highlighted: return colors.highlighted * colors.multiplier;
        case engine::SelectionState::Pressed: return colors.pressed * colors.multiplier;
        case engine::SelectionState::Disabled: return colors.disabled * colors.multiplier;
    }
    // Reached only by a value outside the four states; white leaves the recorded colours as they
    // are.
    return engine::Color::White();
}

}  // namespace

void UIMultipleImageButton::Describe(engine::Fields<UIMultipleImageButton>& f) {
    f("m_ignoreButtonSelfImage", &UIMultipleImageButton::m_ignoreButtonSelfImage)(
        "m_findChildren", &UIMultipleImageButton::m_findChildren)("m_fadeTexts", &UIMultipleImageButton::m_fadeTexts);
}

void UIMultipleImageButton::Start() {
    engine::Selectable* button = GetComponent<engine::Selectable>();
    m_button = button;
    m_ownImage = GetComponent<engine::Image>();
    engine::Transform* parent = GetTransform().Parent();
    // Searching from the parent also takes in the button's siblings. A button without a parent
    // falls back to its own object.
    engine::GameObject& root = m_findChildren || !parent ? GetGameObject() : parent->GetGameObject();
    std::vector<engine::Image*> images;
    root.GetComponentsInChildren(images, true);
    for (engine::Image* image : images) {
        m_images.push_back({image, image->GetColor(), image->GetComponent<engine::RectMask>() != nullptr});
    }
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren(texts, true);
    // Alpha is recorded as 1, so a text that starts half transparent becomes opaque under an
    // opaque state colour.
    for (engine::Text* text : texts) m_texts.push_back({text, text->GetColor().WithAlpha(1.f), false});
    if (button) {
        m_state = button->State();
        m_endColor = StateColor(button->m_colors, m_state);
        Apply(1.f);
    }
}

void UIMultipleImageButton::Update() {
    const engine::Selectable* button = m_button.Get();
    if (!button) return;
    // A change in the middle of a fade starts a new one from the colours shown at that moment.
    if (const engine::SelectionState state = button->State(); state != m_state) {
        m_state = state;
        m_endColor = StateColor(button->m_colors, state);
        m_timer.Start(std::max(0.f, button->m_colors.fadeDuration));
    }
    if (m_timer.State() == TimerState::Disabled) return;
    m_timer.Update(GetWorld().GetTime().UnscaledDeltaTime());
    Apply(m_timer.Progress());
    // Stopped after Apply, so the frame in which the time runs out still writes its colour.
    if (m_timer.Elapsed()) m_timer.Stop();
}

void UIMultipleImageButton::Apply(float progress) {
    const engine::Graphic* own = m_ownImage.Get();
    for (const Tinted& image : m_images) {
        engine::Graphic* graphic = image.graphic.Get();
        if (!graphic || image.hasMask || (m_ignoreButtonSelfImage && graphic == own)) continue;
        // Blends from the current colour, not from the one at the start of the fade, so the change
        // runs ahead of linear: progress 0.5 and then 0.75 leaves 0.5 * 0.25 = 0.125 of the way.
        graphic->SetColor(engine::Lerp(graphic->GetColor(), image.recorded * m_endColor, progress));
    }
    if (!m_fadeTexts) return;
    for (const Tinted& text : m_texts) {
        if (engine::Graphic* graphic = text.graphic.Get()) {
            graphic->SetColor(engine::Lerp(graphic->GetColor(), text.recorded * m_endColor, progress));
        }
    }
}

std::string UIMultipleImageButton::TemplateProblem(const engine::Template& source, int node) const {
    if (!UITemplateCheck::FindOnNode<engine::Selectable>(source, node)) return "needs a Button or Toggle on the same object";
    return {};
}

}  // namespace game
