/*
 * Opens the windows of a catalog one at a time over a demo scene, either for browsing with the
 * keyboard or for writing one PNG each. RunUIGallery sets up window, engine, content and UI
 * manager in that order, then hands a Gallery to WriteScreenshots or RunInteractive. Both use the
 * Gallery to show an entry and to step the engine, and it remembers the element on show so that
 * the next one replaces it. A failed step in setup or in writing pictures ends the run with 1.
 */
#include "app/tallowmere/UIGallery.h"

#include "engine/app/Engine.h"
#include "engine/content/Instantiate.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UIOverlayLink.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlotMachine.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowCatalog.h"

#include <filesystem>

namespace game {
namespace {

// Every frame advances the engine by this fixed step, however long it really took, so animations
// take the same number of frames on any machine.
constexpr float kFrameSeconds = 1.f / 60.f;
constexpr int kMaxAnimationFrames = 180;   // a window that is still animating after 3 s is shown as it is

class Gallery {
public:
    Gallery(engine::Engine& engine, engine::Window& window, UIManager& manager, const UIWindowCatalog& catalog)
        : m_engine(engine), m_window(window), m_manager(manager), m_catalog(catalog) {}

    // Closes the previous window first, so calls can follow one another directly. The index must
    // lie within the catalog, as it is not checked here.
    void Show(size_t index) {
        Hide();
        const UIWindowCatalogEntry& entry = m_catalog.m_windows[index];
        const int layer = static_cast<int>(entry.Layer());
        m_shown = entry.unique ? m_manager.ActivateUniqueUIElement(*entry.window, entry.lifeTime, false, layer)
                               : m_manager.AddUIElement(*entry.window, entry.lifeTime, false, layer);
        engine::Log::Info("ui gallery: {} of {}: {} ({})", index + 1, m_catalog.m_windows.size(), entry.name,
                          entry.window.Name());
    }

    void Hide() {
        // Nothing is on show before the first Show or after an earlier Hide; the call then closes
        // nothing.
        if (UIElement* shown = m_shown.Get()) m_manager.CloseUIElement(shown);
        m_shown.Reset();
    }

    // Still opening, or a slot machine whose reels still spin (its picture shows them stopped).
    bool IsAnimating() const {
        // The casts give null for an empty reference or an element that is not a UIWindow, and
        // such an element counts as not animating.
        const auto* window = dynamic_cast<const UIWindow*>(m_shown.Get());
        const auto* slots = dynamic_cast<const UISlotMachine*>(window);
        return window && (window->IsPlayingAnimation() || (slots && slots->GetState() == UISlotMachine::State::Spinning));
    }

    // Frames until the shown window's opening and the dimming background's fade are over.
    void Settle() {
        for (int i = 0; i < kMaxAnimationFrames && IsAnimating(); ++i) Frame();
        for (int i = 0; i < 20; ++i) Frame();
    }

    // Events are pumped before the engine steps, so this frame can already see them, and the
    // buffers are swapped once it has been drawn.
    void Frame() {
        m_window.PumpEvents(m_engine);
        m_engine.Frame(kFrameSeconds);
        m_window.SwapBuffers();
    }

private:
    engine::Engine& m_engine;
    engine::Window& m_window;
    UIManager& m_manager;
    const UIWindowCatalog& m_catalog;
    engine::Ref<UIElement> m_shown;
};

int WriteScreenshots(Gallery& gallery, engine::Engine& engine, engine::RenderSystem& render,
                     const UIWindowCatalog& catalog, const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("ui gallery: cannot create {}: {}", folder.string(), error.message());
        return 1;
    }
    for (size_t i = 0; i < catalog.m_windows.size(); ++i) {
        gallery.Show(i);
        gallery.Settle();
        // The capture is booked for the next frame by number, so it must come right before the
        // single Frame call that draws it. At frame count 41 it asks for 42.
        render.RequestCapture(engine.GetTime().FrameCount() + 1);
        gallery.Frame();
        const engine::Image2D* image = render.LastCapture();
        const std::string file = (folder / (catalog.m_windows[i].name + ".png")).string();
        if (!image || !engine::SavePng(*image, file)) {
            engine::Log::Error("ui gallery: no picture of {} was written", catalog.m_windows[i].name);
            return 1;
        }
        engine::Log::Info("ui gallery: wrote {}", file);
        gallery.Hide();
        // Nothing is on show after Hide, so this runs just the 20 fixed frames, giving the closed
        // window time to go before the next picture.
        gallery.Settle();
    }
    return 0;
}

void RunInteractive(Gallery& gallery, engine::Engine& engine, const UIWindowCatalog& catalog) {
    const engine::Input* input = engine::Input::Find();
    size_t index = 0;
    gallery.Show(index);
    while (!engine.QuitRequested()) {
        gallery.Frame();
        // Without an input system the keys do nothing, but frames keep running until something
        // else requests the quit.
        if (!input) continue;
        const size_t count = catalog.m_windows.size();
        if (input->KeyDown(engine::Key::Q)) {
            engine.RequestQuit();
        } else if (input->KeyDown(engine::Key::Right) || input->KeyDown(engine::Key::Space) ||
                   input->KeyDown(engine::Key::N)) {
            index = (index + 1) % count;
            gallery.Show(index);
        } else if (input->KeyDown(engine::Key::Left) || input->KeyDown(engine::Key::P)) {
            // Adding count before subtracting keeps the unsigned index from wrapping below zero.
            // With 5 windows, index 0 becomes (0 + 5 - 1) % 5 = 4. The modulo needs a non-empty
            // catalog, which RunUIGallery checks beforehand.
            index = (index + count - 1) % count;
            gallery.Show(index);
        }
    }
}

}  // namespace

int RunUIGallery(const UIGalleryOptions& options) {
    const bool screenshots = !options.screenshotDir.empty();
    // Declared before the engine and so destroyed after it, because the renderer owned by the
    // engine is created on this window.
    std::unique_ptr<engine::Window> window =
        engine::Window::Create({.width = options.width, .height = options.height, .title = "Tallowmere UI gallery",
                                .resizable = !screenshots, .offscreen = screenshots});
    if (!window) return 1;

    engine::Engine engine(engine::EngineOptions {.headless = false});
    std::unique_ptr<engine::InputSource> source;
    // Screenshot runs leave the source null, so no desktop input is attached that could disturb
    // the pictures.
    if (!screenshots) source = std::make_unique<engine::DesktopInputSource>();
    engine.AddSystem(std::make_unique<engine::Input>(std::move(source)));
    engine::UISystem& ui = engine.AddSystem(std::make_unique<engine::UISystem>());
    std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateGl(*window);
    if (!renderer) return 1;
    // Taken before the pointer moves into the engine. The move changes the owner and not the
    // object, so the reference stays valid as long as the engine lives.
    engine::RenderSystem& render = *renderer;
    engine.AddSystem(std::make_unique<engine::UIOverlayLink>(ui, render, window.get()));
    engine.AddSystem(std::move(renderer));

    // Must run before the folder is loaded, since the loader needs the registered names to make
    // sense of the content.
    if (options.registerContent) options.registerContent(engine.Content());
    if (auto error = engine.LoadContentFolder(options.contentDir)) {
        engine::Log::Error("{}", error->what());
        return 1;
    }
    const auto catalog = engine.Content().Find<UIWindowCatalog>(options.catalog);
    const auto managerTemplate = engine.Content().FindTemplate(options.manager);
    if (!catalog || catalog->m_windows.empty() || !managerTemplate) {
        engine::Log::Error("ui gallery: the content has no window catalog \"{}\" or no window manager \"{}\"",
                           options.catalog, options.manager);
        return 1;
    }

    engine::BuildRenderDemoScene(engine.GetWorld(), engine.Content());
    UIManager* manager = engine::Instantiate(*managerTemplate).GetComponent<UIManager>();
    if (!manager) {
        engine::Log::Error("ui gallery: \"{}\" has no UIManager on its root", options.manager);
        return 1;
    }
    manager->LoadConsentTexts();
    Gallery gallery(engine, *window, *manager, *catalog);
    gallery.Frame();
    if (screenshots) return WriteScreenshots(gallery, engine, render, *catalog, options.screenshotDir);
    RunInteractive(gallery, engine, *catalog);
    return 0;
}

}  // namespace game
