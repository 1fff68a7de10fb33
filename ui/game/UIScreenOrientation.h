#pragma once
// Lays the game's canvas out for the screen's shape. The layout is made for a portrait phone; on a landscape
// screen (a desktop window) the canvas fits the screen's height instead, so the HUD keeps the share of the height
// it has on a phone rather than growing with the width over the world, and every UILandscapePlacement below the
// canvas moves to its landscape place. The shape is checked each frame (a window may be resized) and acted on
// only when it turns.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"

namespace game {

class UIScreenOrientation final : public engine::Component {
public:
    static void Describe(engine::Fields<UIScreenOrientation>& f);
    float m_landscapeMatchWidthOrHeight = 1.f;   // the canvas' match on a landscape screen (1 = fit the height)

    // Wider than high, by the UI system's screen size; false without one.
    static bool IsLandscapeScreen();

    void Awake() override;
    void Update() override;

private:
    void Apply(bool landscape);

    float m_portraitMatch = 0.f;   // the canvas' own value
    bool m_landscape = false;
};

}  // namespace game
