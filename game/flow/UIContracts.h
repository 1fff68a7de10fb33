#pragma once
// What the game flow needs of the window manager, which the interface framework provides: the consent gate that
// holds the start-up until the consent dialog is answered, closing windows by layer and opening the new-world
// window. The game manager finds the implementations among its
// children; without a window manager there are no windows to close or open.

#include "engine/content/Template.h"

namespace engine {
class Component;
}

namespace game {

class IPrivacyPolicySaveData;

// The window layers (sorting order of the interface) as plain numbers, for the flow, which sits below the window
// framework and its UILayer enumeration.
namespace UILayerIndex {
inline constexpr int BlackBackground = -3;
inline constexpr int NpcWindow = -1;
inline constexpr int Default = 0;
inline constexpr int PopupWindow = 4;
inline constexpr int PrivacyPolicy = 5;
inline constexpr int MessageBox = 6;
inline constexpr int DebugUI = 8;
}  // namespace UILayerIndex

struct UILayers {
    int messageBox = UILayerIndex::MessageBox;
    int popupWindow = UILayerIndex::PopupWindow;
    int blackBackground = UILayerIndex::BlackBackground;
    int debugUI = UILayerIndex::DebugUI;
    int privacyPolicy = UILayerIndex::PrivacyPolicy;
};

class IConsentGate {
public:
    virtual ~IConsentGate() = default;
    // Once, from the start-up routine: starts the consent flow.
    virtual void Init(IPrivacyPolicySaveData& saveData, const UILayers& layers, bool isNewInstall) = 0;
    virtual bool IsPrivacyPolicyDone() const = 0;
    virtual bool IsPrivacyPolicyWindowActive() const = 0;
};

class IWindowManager {
public:
    virtual ~IWindowManager() = default;
    // Closes every open element of the layer except `ignore` (may be null).
    virtual void CloseAllUIElements(int layer, const engine::Component* ignore) = 0;
    // A new element of the template, permanent, not blocking others, on the popup layer, shown for the world.
    virtual void OpenNewWorldWindow(const engine::Template& windowTemplate, int worldIndex) = 0;
};

}  // namespace game
