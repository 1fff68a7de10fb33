/*
 * Compares the screen's width and height at the start and in each Update, and lets Apply pass a
 * changed shape on to the canvas and the placements below it.
 */
#include "ui/game/UIScreenOrientation.h"

#include "engine/content/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "ui/game/UILandscapePlacement.h"

#include <vector>

namespace game {

void UIScreenOrientation::Describe(engine::Fields<UIScreenOrientation>& f) {
    f("m_landscapeMatchWidthOrHeight", &UIScreenOrientation::m_landscapeMatchWidthOrHeight);
}

bool UIScreenOrientation::IsLandscapeScreen() {
    const engine::UISystem* ui = engine::UISystem::Find();
    // A square screen, say 720 by 720, counts as portrait.
    return ui && ui->ScreenSize().x > ui->ScreenSize().y;
}

void UIScreenOrientation::Awake() {
    // Must be read before Apply overwrites it, or portrait would have no value to return to.
    if (const engine::Canvas* canvas = GetComponent<engine::Canvas>()) m_portraitMatch = canvas->m_matchWidthOrHeight;
    Apply(IsLandscapeScreen());
}

void UIScreenOrientation::Update() {
    const bool landscape = IsLandscapeScreen();
    if (landscape != m_landscape) Apply(landscape);
}

void UIScreenOrientation::Apply(bool landscape) {
    m_landscape = landscape;
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>()) {
        canvas->m_matchWidthOrHeight = landscape ? m_landscapeMatchWidthOrHeight : m_portraitMatch;
    }
    std::vector<UILandscapePlacement*> placements;
    // Gathered anew at each turn, so elements created since the last one are moved as well.
    GetGameObject().GetComponentsInChildren(placements, true);
    for (UILandscapePlacement* placement : placements) placement->Place(landscape);
}

}  // namespace game
