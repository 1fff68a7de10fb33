#pragma once
// Names content uses for the UI: components (RectTransform, Canvas, Image, Text, Button, Toggle, CanvasGroup,
// RectMask, VerticalLayoutGroup), the "Sprite" data type and the built-in sprites.

namespace engine {

class ComponentRegistry;
class ContentLibrary;

void RegisterUIComponents(ComponentRegistry& registry);
// Components, the Sprite data type and the built-in "ui/..." sprites.
void RegisterUIContent(ContentLibrary& content);

}  // namespace engine
