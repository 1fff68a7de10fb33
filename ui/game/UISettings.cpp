/*
 * Mirrors the recorded settings on three switches and writes each change straight into the live
 * save record, which is saved once, when the window is disabled. OnEnable loads the switches,
 * wires the two consent buttons and pauses the game; OnDisable undoes this, offers the ad pacing
 * its moment and lets the game run on. m_paused ties the two together, so closing work is done
 * just for a window that was opened. The consent dialogs answer later through callbacks, which
 * reach the window's objects through Refs.
 */
#include "ui/game/UISettings.h"

#include "audio/AudioManager.h"
#include "core/TimeScaleManager.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameManager.h"
#include "sdk/SdkServices.h"
#include "ui/framework/UIManager.h"
#include "ui/game/NoInternetLabel.h"

namespace game {

namespace {

// The crossed-out overlay on a switch's icon: not drawn while the switch is on. Switched rather than faded, since
// the window's animation fades every graphic from the colour it had when the window first opened.
void ShowSwitchOverlay(const engine::Ref<engine::GameObject>& icon, bool on) {
    // An unset icon, or one without an image, is passed over.
    engine::GameObject* object = icon.Get();
    if (engine::Image* overlay = object ? object->GetComponent<engine::Image>() : nullptr) overlay->SetEnabled(!on);
}

}  // namespace

void UISettings::Describe(engine::Fields<UISettings>& f) {
    DescribeWindow(f);
    f("m_toggleVibration", &UISettings::m_toggleVibration)("m_toggleSFX", &UISettings::m_toggleSFX)(
        "m_toggleMusic", &UISettings::m_toggleMusic)("m_objVibration", &UISettings::m_objVibration)(
        "m_objSFX", &UISettings::m_objSFX)("m_objMusic", &UISettings::m_objMusic)(
        "m_buttonPrivacyPolicy", &UISettings::m_buttonPrivacyPolicy)("cmpButton", &UISettings::cmpButton)(
        "m_buttonClose", &UISettings::m_buttonClose)("wndRoot", &UISettings::wndRoot)(
        "defaultWndWHeight", &UISettings::defaultWndWHeight)("cmpWndWidth", &UISettings::cmpWndWidth)(
        "cmpNoInternetLabel", &UISettings::cmpNoInternetLabel);
}

sdk::IConsentManager* UISettings::Consent() {
    sdk::SdkServices* services = sdk::SdkServices::Find();
    // Null without the services; the callers then hide the consent button or ignore the click.
    return services ? &services->Consent() : nullptr;
}

void UISettings::Awake() {
    UIWindow::Awake();
    if (const AudioManager* audio = AudioManager::Instance()) m_toggleSound = audio->Resolve("toggle");
    // Ties one switch to OnSwitchChanged, with its own identity copied into the handler. The
    // subscription goes into a member so that it outlives Awake.
    const auto watch = [this](const engine::Ref<engine::Toggle>& toggle, engine::Subscription& subscription, Switch which) {
        if (engine::Toggle* t = toggle.Get()) {
            subscription = t->OnValueChanged.Subscribe([this, which](bool on) { OnSwitchChanged(which, on); });
        }
    };
    watch(m_toggleVibration, m_vibrationChanged, Switch::Vibration);
    watch(m_toggleSFX, m_sfxChanged, Switch::SFX);
    watch(m_toggleMusic, m_musicChanged, Switch::Music);
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { OnClickedClose(); });
    // Hidden until a consent dialog ends without consent.
    if (NoInternetLabel* label = cmpNoInternetLabel.Get()) label->Hide();
}

void UISettings::OnEnable() {
    UIWindow::OnEnable();
    if (const SaveData* record = GameManager::SaveRecord()) {
        // Read again at each opening, since the record may have changed while the window was
        // hidden.
        const Settings& settings = record->m_settings;
        if (engine::Toggle* t = m_toggleVibration.Get()) t->SetIsOn(settings.vibration, false);
        if (engine::Toggle* t = m_toggleSFX.Get()) t->SetIsOn(settings.sfxOn, false);
        if (engine::Toggle* t = m_toggleMusic.Get()) t->SetIsOn(settings.musicOn, false);
        ShowOverlays(settings);
    }
    // Cleared after the switches are filled, so that filling them does not count as a change to
    // save.
    m_settingsChanged = false;
    if (engine::Button* privacy = m_buttonPrivacyPolicy.Get()) {
        m_privacyClicked = privacy->OnClick.Subscribe([this] { OpenGdprDialog(); });
    }
    const sdk::IConsentManager* consent = Consent();
    if (engine::Button* cmp = cmpButton.Get()) {
        m_cmpClicked = cmp->OnClick.Subscribe([this] { OpenConsentManagementDialog(); });
        // The button depends on what the consent manager says at this opening; without a manager
        // it stays hidden.
        cmp->GetGameObject().SetActive(consent && consent->IsConsentManagementButtonNeeded());
    }
    if (engine::RectTransform* root = wndRoot.Get()) root->SetSizeDelta({defaultWndWHeight, cmpWndWidth});
    // Paused at most once per opening, to match the single Unpause in OnDisable.
    if (!m_paused) TimeScaleManager::Pause();
    m_paused = true;
}

void UISettings::OnDisable() {
    UIWindow::OnDisable();
    if (!m_paused) return;   // never opened: nothing to undo
    m_paused = false;
    if (IAdPacing* pacing = GameManager::AdPacing()) pacing->ShowNowOrNever("inter_window_closed_settings");
    GameManager* manager = GameManager::Instance();
    // However many switches were flipped, there is one save, and none if nothing was touched.
    if (m_settingsChanged && manager) manager->SaveManager().Save();
    m_settingsChanged = false;
    // Comes last, so the game stands still until the ad request and the save have been made.
    TimeScaleManager::Unpause();
}

void UISettings::ShowOverlays(const Settings& settings) {
    ShowSwitchOverlay(m_objVibration, settings.vibration);
    ShowSwitchOverlay(m_objSFX, settings.sfxOn);
    ShowSwitchOverlay(m_objMusic, settings.musicOn);
}

// The click is heard before an effects switch turned off silences the effects.
void UISettings::OnSwitchChanged(Switch which, bool on) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(m_toggleSound);
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // A reference into the live record: the new value holds at once for whoever reads the record,
    // while saving waits for OnDisable.
    Settings& settings = manager->SaveManager().Data().m_settings;
    switch (which) {
    case Switch::Vibration: settings.vibration = on; break;
    case Switch::SFX: settings.sfxOn = on; break;
    case Switch::Music: settings.musicOn = on; break;   // the audio manager follows it in this frame
    }
    m_settingsChanged = true;
    ShowOverlays(settings);
}

void UISettings::OpenGdprDialog() {
    sdk::IConsentManager* consent = Consent();
    engine::Button* privacy = m_buttonPrivacyPolicy.Get();
    if (!consent || !privacy) return;
    // Disabled until the dialog reports back, so a second click can't open another one over it.
    privacy->SetInteractable(false);
    // The callback holds just this Ref and not the window; if the button has gone by then, it does
    // nothing.
    engine::Ref<engine::Button> button = privacy;
    consent->ShowGdprDialog([button] {
        if (engine::Button* b = button.Get()) b->SetInteractable(true);
    });
}

void UISettings::OpenConsentManagementDialog() {
    sdk::IConsentManager* consent = Consent();
    engine::Button* cmp = cmpButton.Get();
    if (!consent || !cmp) return;
    cmp->SetInteractable(false);
    // This callback needs the window's label as well as its button, so it holds a Ref to the
    // window and gives up if the window no longer exists.
    engine::Ref<UISettings> self = this;
    consent->ShowConsentManagementDialog([self, consent] {
        UISettings* window = self.Get();
        if (!window) return;
        // The label appears when the dialog has ended and there is still no consent.
        if (NoInternetLabel* label = window->cmpNoInternetLabel.Get(); label && !consent->HasGdprConsent()) label->Show();
        if (engine::Button* b = window->cmpButton.Get()) b->SetInteractable(true);
    });
}

void UISettings::OnClickedClose() {
    UIManager* manager = UIManager::InstanceBase();
    // Deactivated rather than removed: the window can be shown again, which is why its state is
    // loaded in OnEnable and not in Awake. The checks drop a click on a window that is hidden or
    // already closing.
    if (manager && IsActiveAndEnabled() && !IsClosing()) manager->DeactivateUIElement(this);
}

std::string UISettings::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // The overlay icons, the window root and the no-internet label are not demanded here, so the
    // code that uses them has to allow for their absence.
    return UITemplateCheck::FirstUnset({{"m_toggleVibration", UITemplateCheck::IsSet(m_toggleVibration)},
                                        {"m_toggleSFX", UITemplateCheck::IsSet(m_toggleSFX)},
                                        {"m_toggleMusic", UITemplateCheck::IsSet(m_toggleMusic)},
                                        {"m_buttonPrivacyPolicy", UITemplateCheck::IsSet(m_buttonPrivacyPolicy)},
                                        {"cmpButton", UITemplateCheck::IsSet(cmpButton)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)}});
}

}  // namespace game
