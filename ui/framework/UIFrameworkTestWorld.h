#pragma once
// Test fixture for the window framework: a headless engine with input and the UI canvas, the framework's
// content names, a window manager on a 1080 × 1920 canvas and helpers that make window templates from inline
// JSON. Tests only (it includes gtest).

#include "audio/GameAudio.h"
#include "core/CoreComponents.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/IEventListener.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestWorld.h"
#include "save/manager/IPrivacyPolicySaveData.h"
#include "ui/framework/UIFrameworkComponents.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIWindow.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {

// The framework's own windows in the shipped content, as the window catalog lists them.
struct FrameworkWindow {
    const char* name;
    const char* window;
    const char* layer;
};
inline constexpr FrameworkWindow kFrameworkWindows[] = {
    {"consent", "ui/windows/consent", "PrivacyPolicy"},
    {"privacy_policy", "ui/windows/privacy_policy", "PrivacyPolicy"},
    {"privacy_banner", "ui/windows/privacy_banner", "PrivacyPolicy"},
    {"loading_screen", "ui/windows/loading_screen", "LoadingScreen"},
    {"scroll_gallery", "ui/windows/scroll_gallery", "PopupWindow"},
    {"message_box", "ui/windows/message_box", "MessageBox"},
    {"slot_machine", "ui/windows/slot_machine", "PopupWindow"},
    {"black_background", "ui/elements/black_background", "BlackBackground"}};

// A content folder holding the framework's shipped content alone (its windows with what they use, a catalog of
// them and the layer settings every content folder has), so tests and the gallery run it without the game's
// other components, whose templates share content/ui.
inline std::filesystem::path ShippedInterfaceContent(const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    const char* source = std::getenv("TALLOWMERE_SOURCE_DIR");
    const fs::path content = fs::path(source ? source : ".") / "content";
    fs::remove_all(into);
    for (const char* file : {"settings/layers.json", "ui/UserConsentLocalization.json", "ui/ui_manager.json",
                             "ui/widgets/button_primary.json", "ui/widgets/button_secondary.json",
                             "ui/elements/scroll_sample_element.json"}) {
        fs::create_directories((into / file).parent_path());
        fs::copy_file(content / file, into / file);
    }
    for (const char* folder : {"ui/anim", "ui/sprites"}) fs::copy(content / folder, into / folder, fs::copy_options::recursive);
    std::string catalog = R"({"data": "UIWindowCatalog", "values": {"m_windows": [)";
    for (const FrameworkWindow& entry : kFrameworkWindows) {
        const std::string file = std::string(entry.window) + ".json";
        fs::create_directories((into / file).parent_path());
        fs::copy_file(content / file, into / file);
        catalog += std::string(&entry == kFrameworkWindows ? "" : ", ") + R"({"name": ")" + entry.name +
                   R"(", "window": ")" + entry.window + R"(", "layer": ")" + entry.layer + R"("})";
    }
    std::ofstream(into / "ui" / "window_catalog.json") << catalog << "]}}";
    return into;
}

struct FakePrivacySaveData final : IPrivacyPolicySaveData {
    bool HasUserConsentAdvertising() const override { return advertising; }
    bool HasUserConsentAnalytics() const override { return analytics; }
    void SetHasUserConsentAdvertising(bool on) override { advertising = on; }
    void SetHasUserConsentAnalytics(bool on) override { analytics = on; }
    bool HasSeenPrivacyPolicy() const override { return seen; }
    void SetHasSeenPrivacyPolicy(bool on) override { seen = on; }
    bool Save() override {
        ++saves;
        return true;
    }
    bool advertising = false, analytics = false, seen = false;
    int saves = 0;
};

// Records the window-state events the bus delivers.
struct WindowEventLog final : IEventListener {
    WindowEventLog() { EventManager::AddListener(this, UIWindowStateEvent::ID); }
    ~WindowEventLog() override { EventManager::RemoveListener(this, UIWindowStateEvent::ID); }
    void OnEvent(const BaseEvent& event) override {
        if (const auto* state = event.As<UIWindowStateEvent>()) {
            lines.push_back(std::string(state->isOpening ? "open " : "close ") + state->windowName);
        }
    }
    std::vector<std::string> lines;
};

class UIFrameworkTestWorld : public engine::UITestWorld {
protected:
    UIFrameworkTestWorld() {
        RegisterUIFrameworkContent(Content());
        RegisterGameAudioContent(Content());   // the shipped buttons click
        RegisterCoreComponents(Content().Components());
        engine::RegisterRenderComponents(Content().Components());
        // Opening: two steps of 0.1 s (fade in, then settle); closing: one step of 0.2 s sliding down.
        AddContent("test/anim", R"({"data": "UIWindowAnimationData", "values": {"m_animations": [
            {"m_steps": [{"duration": 0.1, "endScale": [1.1, 1.1], "colorGradient": {"alphas": [[0, 0], [1, 1]]}},
                         {"duration": 0.1}]},
            {"m_steps": [{"duration": 0.2, "endPosition": [0, -100], "colorGradient": {"alphas": [[1, 0], [0, 1]]}}]}]}})");
    }

    // The canvas with the manager; Init with the game's layers unless told not to.
    UIManager& MakeManager(bool init = true, const std::string& blackBackground = "") {
        engine::Canvas& canvas = MakeCanvas();
        GetWorld().DontDestroyOnLoad(canvas.GetGameObject());
        m_manager = &canvas.GetGameObject().AddComponent<UIManager>();
        if (!blackBackground.empty()) m_manager->m_blackBackgroundPrefab = Asset(blackBackground);
        if (init) m_manager->Init(&m_saveData, 6, 4, -3, 8, 5);
        return *m_manager;
    }

    engine::AssetRef<engine::Template> Asset(const std::string& name) {
        return engine::AssetRef<engine::Template>(name, Content().FindTemplate(name));
    }

    // A 400 × 300 panel with a button child "Ok"; `window` holds the root's framework components as JSON.
    const engine::Template& Window(const std::string& name, const std::string& window = R"({"type": "UIWindow"})") {
        return *AddTemplate(name, R"({"object": {"name": "Root", "components": [
            {"type": "RectTransform", "m_sizeDelta": [400, 300]}, {"type": "Image"}, )" + window + R"(],
            "children": [{"name": "Ok", "components": [{"type": "RectTransform", "m_sizeDelta": [200, 80]},
                {"type": "Image"}, {"type": "Button"}]}]}})");
    }
    // A window that opens and closes with test/anim; `extra` adds fields to its UIWindow.
    const engine::Template& AnimatedWindow(const std::string& name, const std::string& extra = "") {
        return Window(name, R"({"type": "UIWindow", "m_animationType": "WindowAnimator")" + extra +
                                R"(}, {"type": "UIWindowAnimator", "m_animationData": "test/anim", "m_autoStart": false})");
    }

    // The names of the managed elements in drawing order (bottom first).
    std::vector<std::string> DrawOrder() const {
        std::vector<std::string> names;
        const auto& children = m_manager->ParentOfElements()->Children();
        for (size_t i = m_manager->StartChildIndex(); i < children.size(); ++i) {
            if (!children[i]->GetGameObject().IsDestroyRequested()) names.push_back(children[i]->GetGameObject().Name());
        }
        return names;
    }

    static engine::Button* OkButton(UIElement* element) {
        engine::Transform* ok = element ? element->GetTransform().Find("Ok") : nullptr;
        return ok ? ok->GetGameObject().GetComponent<engine::Button>() : nullptr;
    }

    // Scripted pointer and keys; frames count from the next frame.
    engine::ScriptedInputSource& Script() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        m_script = source.get();
        GetInput().SetSource(std::move(source));
        return *m_script;
    }

    UIManager* m_manager = nullptr;
    FakePrivacySaveData m_saveData;
    engine::ScriptedInputSource* m_script = nullptr;
};

}  // namespace game
