/*
 * Ties the type names written in content to the UI's component classes, and gives a content
 * library everything the UI needs from it in one call.
 */
#include "engine/ui/UIComponents.h"

#include "engine/content/ContentLibrary.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUIComponents(ComponentRegistry& registry) {
    // These strings are what a template's "type" field holds, so changing one breaks content that
    // uses the old name.
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<RectMask>("RectMask");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

void RegisterUIContent(ContentLibrary& content) {
    RegisterUIComponents(content.Components());
    content.RegisterDataType<Sprite>("Sprite");
    AddBuiltinSprites(content);
}

}  // namespace engine
