#pragma once
// What the game flow needs of the window manager, which the interface framework provides: the consent gate that
// holds the start-up until the consent dialog is answered, closing windows by layer and opening the new-world
// window. The game manager finds the implementations among its
// children; without a window manager there are no windows to close or open.

#include "engine/content/Template.h"
#include "game/shared/UILayer.h"

namespace engine {
class Component;
}

namespace game {

class IPrivacyPolicySaveData;

// The layers the window manager starts with.
struct UILayers {
    int messageBox = LayerNumber(UILayer::MessageBox);
    int popupWindow = LayerNumber(UILayer::PopupWindow);
    int blackBackground = LayerNumber(UILayer::BlackBackground);
    int debugUI = LayerNumber(UILayer::DebugUI);
    int privacyPolicy = LayerNumber(UILayer::PrivacyPolicy);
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
