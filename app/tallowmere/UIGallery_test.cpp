/*
 * Runs the gallery in screenshot mode on the shipped interface content and checks that each
 * framework window left a picture of plausible size. It skips where no offscreen window can be
 * created.
 */
#include "app/tallowmere/UIGallery.h"

#include "audio/GameAudio.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "engine/window/Window.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/framework/UIFrameworkTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;

// Writes one picture per catalog entry into ui_gallery/ under the test's working folder (kept for a look).
TEST(UIGallery, WritesAPictureOfEveryWindow) {
    if (!engine::Window::Create({.width = 54, .height = 96, .offscreen = true})) {
        GTEST_SKIP() << "OpenGL 3.3 is not available here (no display and no EGL offscreen driver)";
    }
    const fs::path out = fs::current_path() / "ui_gallery";
    // Pictures of an earlier run would otherwise satisfy the checks below even if this run wrote
    // none.
    fs::remove_all(out);
    UIGalleryOptions options;
    options.screenshotDir = out.string();
    options.contentDir = ShippedInterfaceContent(fs::current_path() / "ui_gallery_content").string();
    options.registerContent = [](engine::ContentLibrary& content) {
        engine::RegisterRenderContent(content);
        engine::RegisterUIContent(content);
        RegisterUIFrameworkContent(content);
        RegisterGameAudioContent(content);
    };
    ASSERT_EQ(RunUIGallery(options), 0);
    // Expected names come from kFrameworkWindows and not from the loaded catalog, so a window
    // missing there fails the test.
    for (const FrameworkWindow& window : kFrameworkWindows) {
        const fs::path picture = out / (std::string(window.name) + ".png");
        EXPECT_TRUE(fs::exists(picture)) << picture;
        EXPECT_GT(fs::file_size(picture), 10000u) << picture << " looks empty";
    }
}

}  // namespace
}  // namespace game
