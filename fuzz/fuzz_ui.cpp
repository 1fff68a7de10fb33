// UI content reader: any bytes given as a content file (a sprite description or a UI template) must give a clean
// ContentError or a usable asset. Sprites that compile are rasterised; templates are laid out and drawn on a
// canvas, texts included, and the bytes are also laid out as a text of their own (malformed UTF-8 and all).
#include "engine/app/Engine.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetPrinting(false);
    engine::Engine engine;
    auto& ui = engine.AddSystem(std::make_unique<engine::UISystem>());
    ui.SetScreenSize({540.f, 960.f});
    engine::ContentLibrary& content = engine.Content();
    engine::RegisterUIContent(content);
    engine::GameObject& canvas = engine.GetWorld().CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::GameObject& label = engine.GetWorld().CreateGameObject("Label", &canvas.GetTransform());
    engine::RectTransform::Require(label).m_sizeDelta = {300.f, 200.f};
    engine::Text& text = label.AddComponent<engine::Text>();
    text.SetText(bytes.substr(0, 512));
    text.m_bestFit = (size % 2) == 1;

    if (!content.AddSource("input", "input.json", bytes) && !content.CompileAll()) {
        if (auto sprite = content.Find<engine::Sprite>("input")) (void)sprite->Texture();
        if (auto source = content.FindTemplate("input")) engine::Instantiate(*source, &canvas.GetTransform());
    }
    engine.Frame();
    engine.Frame();
    return 0;
}
