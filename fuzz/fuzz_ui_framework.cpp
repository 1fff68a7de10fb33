// Window framework content: any bytes given as a content file (a window template, a window catalog, step
// animation data or consent texts) must give a clean ContentError or an asset the window manager can use.
// Templates that compile are opened, played and closed through the manager; catalogs open each entry; the
// pointer taps and the back key go through the opened windows.
#include "engine/app/Engine.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIWindowAnimationData.h"
#include "ui/framework/UIWindowCatalog.h"
#include "ui/framework/UserConsentLocalization.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetPrinting(false);
    engine::Engine engine;
    auto script = std::make_unique<engine::ScriptedInputSource>();
    script->Tap(2, {20.f, 20.f}).Tap(5, {270.f, 480.f}).KeyPress(7, engine::Key::Escape);
    engine.AddSystem(std::make_unique<engine::Input>(std::move(script)));
    engine.AddSystem(std::make_unique<engine::UISystem>()).SetScreenSize({540.f, 960.f});
    engine::ContentLibrary& content = engine.Content();
    engine::RegisterUIContent(content);
    game::RegisterUIFrameworkContent(content);
    engine::GameObject& canvas = engine.GetWorld().CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    game::UIManager& manager = canvas.AddComponent<game::UIManager>();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int layer = static_cast<int>(size % 13) - 4;   // -4 … 8: the game's layers and one below them
    if (!content.AddSource("input", "input.json", bytes) && !content.CompileAll()) {
        if (auto source = content.FindTemplate("input")) {
            const bool block = size % 3 == 0;
            // A window may destroy itself meanwhile (a tap outside it): hold it weakly.
            engine::Ref<game::UIElement> element =
                (size % 2) ? manager.ActivateUniqueUIElement(*source, game::UILifeTime::Permanent, block, layer)
                           : manager.AddUIElement(*source, game::UILifeTime::Permanent, block, layer);
            for (int i = 0; i < 6; ++i) engine.Frame();
            manager.CloseUIElement(element.Get());
        }
        if (auto catalog = content.Find<game::UIWindowCatalog>("input")) {
            for (const game::UIWindowCatalogEntry& entry : catalog->m_windows) {
                manager.ActivateUniqueUIElement(*entry.window, entry.lifeTime, false, static_cast<int>(entry.Layer()));
            }
        }
        if (auto animation = content.Find<game::UIWindowAnimationData>("input")) {
            for (int i = -1; i <= static_cast<int>(animation->m_animations.size()); ++i) (void)animation->GetDuration(i);
        }
        if (auto texts = content.Find<game::UserConsentLocalization>("input")) {
            game::UserConsentLocalization copy = *texts;
            copy.SelectLanguage(bytes.substr(0, 8));
            (void)copy.Current().title.size();
        }
    }
    for (int i = 0; i < 10; ++i) engine.Frame();
    return 0;
}
