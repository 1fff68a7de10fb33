#include "ui/framework/UIGallery.h"

#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "engine/window/Window.h"
#include "ui/framework/UIFrameworkComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;

// The shipped interface content alone (with the layer settings every content folder has), so the gallery runs
// without the rest of the game.
fs::path InterfaceContent(const fs::path& into) {
    const char* source = std::getenv("TALLOWMERE_SOURCE_DIR");
    const fs::path content = fs::path(source ? source : ".") / "content";
    fs::remove_all(into);
    fs::create_directories(into / "settings");
    fs::copy_file(content / "settings" / "layers.json", into / "settings" / "layers.json");
    fs::copy(content / "ui", into / "ui", fs::copy_options::recursive);
    return into;
}

// Writes one picture per catalog entry into ui_gallery/ under the test's working folder (kept for a look).
TEST(UIGallery, WritesAPictureOfEveryWindow) {
    if (!engine::Window::Create({.width = 54, .height = 96, .offscreen = true})) {
        GTEST_SKIP() << "OpenGL 3.3 is not available here (no display and no EGL offscreen driver)";
    }
    const fs::path out = fs::current_path() / "ui_gallery";
    fs::remove_all(out);
    UIGalleryOptions options;
    options.screenshotDir = out.string();
    options.contentDir = InterfaceContent(fs::current_path() / "ui_gallery_content").string();
    options.registerContent = [](engine::ContentLibrary& content) {
        engine::RegisterRenderContent(content);
        engine::RegisterUIContent(content);
        RegisterUIFrameworkContent(content);
    };
    ASSERT_EQ(RunUIGallery(options), 0);
    for (const char* name : {"consent", "privacy_policy", "privacy_banner", "loading_screen", "black_background"}) {
        const fs::path picture = out / (std::string(name) + ".png");
        EXPECT_TRUE(fs::exists(picture)) << picture;
        EXPECT_GT(fs::file_size(picture), 10000u) << picture << " looks empty";
    }
}

}  // namespace
}  // namespace game
