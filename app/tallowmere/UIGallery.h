#pragma once
// The UI gallery for maintainers: every window of the window catalog opened in turn over the render demo
// scene, so anyone can look at each window without playing.
//   interactive (a window):   Right / Space / N next, Left / P previous, Q quits; Escape is the back key.
//   screenshots (offscreen):  each window is opened, its opening animation played out, and the frame written to
//                             <screenshotDir>/<catalog name>.png; then the gallery ends.

#include "engine/content/ContentLibrary.h"

#include <functional>
#include <string>

namespace game {

struct UIGalleryOptions {
    std::string screenshotDir;                                    // "" runs interactively
    int width = 540, height = 960;                                // window pixels
    std::string contentDir;                                       // the content folder to load
    std::function<void(engine::ContentLibrary&)> registerContent;   // the game's component and data names
    std::string catalog = "ui/window_catalog";
    std::string manager = "ui/ui_manager";
};

// Builds its own engine with a window; returns the process exit code (1 after an error line).
int RunUIGallery(const UIGalleryOptions& options);

}  // namespace game
