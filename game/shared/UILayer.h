#pragma once
// The layers the game draws its interface elements on, higher above lower. The window manager itself treats a
// layer as a plain sorting number (LayerNumber); these are the game's names for them, the only definition of
// their numbers (content names them, the window catalog checks them).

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

constexpr int LayerNumber(UILayer layer) { return static_cast<int>(layer); }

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
