#pragma once
// The layers the game draws its interface elements on (higher above lower) and how long an element lives.
// The window manager itself treats a layer as a plain int; these are the game's names for them.

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace game {

enum class UILayer : int32_t {
    BlackBackground = -3,   // the dimming background behind popups
    HUD = -2,
    NpcWindow = -1,         // windows opened by walking into a trigger zone
    Default = 0,
    HealthBar = 1,
    RVGetBuff = 2,
    Flyer = 3,
    PopupWindow = 4,
    PrivacyPolicy = 5,
    MessageBox = 6,
    LoadingScreen = 7,
    DebugUI = 8,            // bounds the counted popup layers
};

inline constexpr int kMinUILayer = static_cast<int>(UILayer::BlackBackground);
inline constexpr int kMaxUILayer = static_cast<int>(UILayer::DebugUI);

constexpr int LayerValue(UILayer layer) { return static_cast<int>(layer); }

enum class UILifeTime : int32_t {
    Permanent = 0,      // survives scene changes
    CurrentScene = 1,   // destroyed when the active scene changes
};

// What happens to an element once it has finished closing (also the window animator's last step).
enum class FinalAction : int32_t { None = 0, DisableSelf = 1, DestroySelf = 2, Loop = 3 };

}  // namespace game

template <> struct engine::EnumNames<game::UILayer> {
    static constexpr std::pair<game::UILayer, std::string_view> values[] = {
        {game::UILayer::BlackBackground, "BlackBackground"}, {game::UILayer::HUD, "HUD"},
        {game::UILayer::NpcWindow, "NpcWindow"},             {game::UILayer::Default, "Default"},
        {game::UILayer::HealthBar, "HealthBar"},             {game::UILayer::RVGetBuff, "RVGetBuff"},
        {game::UILayer::Flyer, "Flyer"},                     {game::UILayer::PopupWindow, "PopupWindow"},
        {game::UILayer::PrivacyPolicy, "PrivacyPolicy"},     {game::UILayer::MessageBox, "MessageBox"},
        {game::UILayer::LoadingScreen, "LoadingScreen"},     {game::UILayer::DebugUI, "DebugUI"}};
};
template <> struct engine::EnumNames<game::UILifeTime> {
    static constexpr std::pair<game::UILifeTime, std::string_view> values[] = {
        {game::UILifeTime::Permanent, "Permanent"}, {game::UILifeTime::CurrentScene, "CurrentScene"}};
};
template <> struct engine::EnumNames<game::FinalAction> {
    static constexpr std::pair<game::FinalAction, std::string_view> values[] = {
        {game::FinalAction::None, "None"}, {game::FinalAction::DisableSelf, "DisableSelf"},
        {game::FinalAction::DestroySelf, "DestroySelf"}, {game::FinalAction::Loop, "Loop"}};
};
