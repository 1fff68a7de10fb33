#pragma once
// The settings window, opened from the heads-up display: three switches (vibration, sound effects, music) kept in
// the save record's settings and heard at once, and two buttons that reopen the consent manager's dialogs (the GDPR
// dialog always; the consent-management dialog when the consent manager says it is needed). Each switch has an
// icon whose crossed-out overlay shows while the switch is off. The game is paused while the window is open; closing
// it asks for the settings interstitial and writes the save file only when a switch changed.
//
// When the consent-management dialog could not give a GDPR consent (the page did not load), the no-connection
// label floats up.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "audio/BaseAudioManager2D.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace sdk {
class IConsentManager;
}

namespace game {

class NoInternetLabel;
struct Settings;

class UISettings final : public UIWindow {
public:
    static void Describe(engine::Fields<UISettings>& f);
    engine::Ref<engine::Toggle> m_toggleVibration;
    engine::Ref<engine::Toggle> m_toggleSFX;
    engine::Ref<engine::Toggle> m_toggleMusic;
    engine::Ref<engine::GameObject> m_objVibration;   // each icon's Image is the crossed-out overlay
    engine::Ref<engine::GameObject> m_objSFX;
    engine::Ref<engine::GameObject> m_objMusic;
    engine::Ref<engine::Button> m_buttonPrivacyPolicy;   // the GDPR dialog
    engine::Ref<engine::Button> cmpButton;               // the consent-management dialog
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::RectTransform> wndRoot;
    float defaultWndWHeight = 900;   // canvas units: the root's size is (defaultWndWHeight, cmpWndWidth)
    float cmpWndWidth = 1200;
    engine::Ref<NoInternetLabel> cmpNoInternetLabel;

    void OnClickedClose();
    // A switch was flipped since the window opened.
    bool SettingsChanged() const { return m_settingsChanged; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    enum class Switch { Vibration, SFX, Music };

    void OnSwitchChanged(Switch which, bool on);
    void ShowOverlays(const Settings& settings);
    void OpenGdprDialog();
    void OpenConsentManagementDialog();
    static sdk::IConsentManager* Consent();

    SoundHandle m_toggleSound;
    bool m_settingsChanged = false;
    bool m_paused = false;
    engine::Subscription m_vibrationChanged;
    engine::Subscription m_sfxChanged;
    engine::Subscription m_musicChanged;
    engine::Subscription m_privacyClicked;
    engine::Subscription m_cmpClicked;
    engine::Subscription m_closeClicked;
};

}  // namespace game
