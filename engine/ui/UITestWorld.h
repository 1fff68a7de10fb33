#pragma once
// Test fixture for UI tests: a headless engine with a UISystem, the UI content names registered, and helpers
// that build elements in code. Tests only (it includes gtest).

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

namespace engine {

class UITestWorld : public TestWorld {
protected:
    // Input comes first, as in the game: the UI reads the pointer Input has latched for the frame.
    UITestWorld() {
        m_input = &GetEngine().AddSystem(std::make_unique<Input>());
        m_ui = &GetEngine().AddSystem(std::make_unique<UISystem>());
        RegisterUIContent(Content());
    }

    UISystem& UI() { return *m_ui; }
    Input& GetInput() { return *m_input; }

    Canvas& MakeCanvas(Vector2 screen = {1080.f, 1920.f}, float match = 0.f, int sortOrder = 0,
                       const std::string& name = "Canvas") {
        m_ui->SetScreenSize(screen);
        GameObject& object = Create(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.m_matchWidthOrHeight = match;
        canvas.m_sortOrder = sortOrder;
        return canvas;
    }

    // An element anchored and pivoted at one point of its parent.
    RectTransform& Element(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                           Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& object = Create(name, &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.Place(anchor, pivot, position, size);
        return rect;
    }
    RectTransform& Element(const std::string& name, Component& parent, Vector2 position, Vector2 size,
                           Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        return Element(name, parent.GetTransform(), position, size, anchor, pivot);
    }
    Image& ImageOn(RectTransform& rect, Color color = Color::White()) {
        Image& image = rect.GetGameObject().AddComponent<Image>();
        image.m_color = color;
        return image;
    }
    Text& TextOn(RectTransform& rect, const std::string& text, float size = 40.f) {
        Text& label = rect.GetGameObject().AddComponent<Text>();
        label.m_text = text;
        label.m_fontSize = size;
        return label;
    }

    void Layout() { m_ui->Rebuild(); }
    std::string HitName(Vector2 screen) {
        GameObject* hit = m_ui->Raycast(screen);
        return hit ? hit->Name() : "";
    }

private:
    Input* m_input = nullptr;
    UISystem* m_ui = nullptr;
};

}  // namespace engine
