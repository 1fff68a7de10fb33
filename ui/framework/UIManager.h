#pragma once
// The window manager: every screen-space interface element that is not fixed in the scene is created from a
// template by this one component on the interface canvas, which
//   - keeps a registry of elements by template name (unique elements are reused, the others destroyed on close),
//   - keeps the drawing order sorted by layer, the newest element of a layer on top,
//   - makes the elements below a modal one non-interactive and restores them when it closes,
//   - counts open popups (layers popup … debug, exclusive) and shows the dimming background while any is open,
//   - hands the back key to the topmost element that takes it,
//   - destroys scene-bound elements when the active scene changes,
//   - and holds the start-up consent gate the game waits for (IsPrivacyPolicyDone).
//
// Sections of the .cpp: set-up and consent gate · opening · closing · drawing order and blocking · lookups ·
// privacy window · per frame.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/UILayer.h"
#include "ui/framework/MessageBoxResponse.h"
#include "ui/framework/UIConsentDialog.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UIElementTypes.h"

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Canvas;
class Input;
class RectTransform;
class Template;
}  // namespace engine

namespace sdk {
class IAdMediationSdk;
class IConsentManager;
}  // namespace sdk

namespace game {

class IPrivacyPolicySaveData;
class UIMessageBox;
class UserConsentLocalization;
struct UserConsentTexts;

// Which face of the library's own privacy window ShowPrivacyPolicy shows.
enum class PrivacyPolicyState : int32_t { Window = 0, Banner = 1 };

class UIManager : public engine::Component {
public:
    static void Describe(engine::Fields<UIManager>& f);
    engine::AssetRef<engine::Template> m_consentWindowPrefab;        // the consent dialog (UIConsentWindow)
    engine::AssetRef<engine::Template> m_privacyPolicyPrefab;        // the library's privacy window
    engine::AssetRef<engine::Template> m_privacyPolicyBannerPrefab;  // a bar; never counted as a popup
    engine::AssetRef<engine::Template> m_blackBackgroundPrefab;      // a UIEmptyElement; may be empty
    engine::AssetRef<engine::Template> m_messageBoxPrefab;           // a UIMessageBox
    engine::Ref<engine::RectTransform> m_safeAreaChild;              // optional parent of all elements

    static constexpr const char* kConsentTextsName = "ui/UserConsentLocalization";

    UIManager();
    ~UIManager() override;

    // The one manager of the run, or null.
    static UIManager* InstanceBase();

    // What the consent gate does to the rest of the game, given by whoever calls Init (the game manager knows
    // the player and its loading panel; this module does not).
    struct ConsentGateHooks {
        std::function<void(bool enabled)> setPlayerMovementEnabled;
        std::function<void(bool visible)> setLoadingPanelVisible;
    };
    void SetConsentGateHooks(ConsentGateHooks hooks) { m_gateHooks = std::move(hooks); }
    // The consent manager and ad SDK the gate talks to; those of the engine's SdkServices when not set.
    void SetServices(sdk::IConsentManager* consent, sdk::IAdMediationSdk* ads);
    // Init makes the consent window the consent manager's dialog unless told not to (runs whose dialog is answered
    // by script keep theirs).
    void SetAttachConsentDialog(bool attach) { m_attachConsentDialog = attach; }

    // Once, from the game's start-up. Starts the consent flow.
    virtual void Init(IPrivacyPolicySaveData* privacyPolicySaveData, int messageBoxLayer, int popupWindowLayer,
                      int blackBackgroundLayer, int debugUILayer, int privacyPolicyLayer);

    // Shows the single instance of a template, creating it on first use; re-running the opening of an open one.
    UIElement* ActivateUniqueUIElement(const engine::Template& source, UILifeTime lifeTime,
                                       bool bSetOtherElementsNonInteractable, int layer);
    // Creates a new instance, at the template's own anchored position or at the given one.
    UIElement* AddUIElement(const engine::Template& source, UILifeTime lifeTime, bool bSetOtherElementsNonInteractable,
                            int layer);
    UIElement* AddUIElement(const engine::Template& source, UILifeTime lifeTime, engine::Vector2 anchoredPosition,
                            bool bSetOtherElementsNonInteractable, int layer);
    // The same for template references from content: an empty one opens nothing and logs why.
    UIElement* ActivateUniqueUIElement(const engine::AssetRef<engine::Template>& source, UILifeTime lifeTime,
                                       bool bSetOtherElementsNonInteractable, int layer);
    UIElement* AddUIElement(const engine::AssetRef<engine::Template>& source, UILifeTime lifeTime,
                            bool bSetOtherElementsNonInteractable, int layer);

    // Closes a unique element, which stays registered for reuse.
    virtual void DeactivateUIElement(UIElement* element);
    // Closes and destroys a non-unique element.
    virtual void RemoveUIElement(UIElement* element);
    void CloseUIElement(UIElement* element);

    UIElement* GetUIElement(const std::string& name) const;
    // Registered elements of a layer, in the order they were registered.
    std::vector<UIElement*> GetAllUIElements(int layer, std::span<UIElement* const> ignoreElements = {}) const;
    void CloseAllUIElements(int layer, std::span<UIElement* const> ignoreElements = {});

    // A new message box on the message-box layer, blocking everything below it until CloseMessageBox; null when
    // the manager has no message-box template. The callback gets every answer; the box stays open.
    UIMessageBox* OpenMessageBox(std::string_view title, std::string_view message, int responseMask,
                                 MessageBoxResponse backButtonResponse,
                                 OnMessageBoxCallback callback,
                                 std::any userData = {}, bool isError = false);
    void CloseMessageBox(UIMessageBox* messageBox);
    int NumOpenMessageBoxes() const { return m_numOpenMessageBoxes; }

    // The library's own privacy window (or its banner) as a unique permanent element on the privacy layer; it
    // closes again at once unless forced or a consent is missing or the policy has not been seen.
    UIElement* ShowPrivacyPolicy(bool forceShow, PrivacyPolicyState state);

    engine::Canvas* GetCanvas() const;
    int MessageBoxLayer() const { return m_messageBoxLayer; }
    int PopupWindowLayer() const { return m_popupWindowLayer; }
    int BlackBackgroundLayer() const { return m_blackBackgroundLayer; }
    int PrivacyPolicyLayer() const { return m_privacyPolicyLayer; }
    int DebugUILayer() const { return m_debugUILayer; }
    IPrivacyPolicySaveData* PrivacyPolicySaveData() const { return m_privacyPolicySaveData; }
    int PopupWindowCount() const { return m_popupWindowCount; }
    bool IsPrivacyPolicyDone() const { return m_isPrivacyPolicyDone; }
    // The privacy window, or the consent dialog shown in its place, is open.
    bool IsPrivacyPolicyWindowActive() const;
    bool IsInitialized() const { return m_initialized; }
    // The children of the parent of elements that were there at Init; managed elements come after them.
    int StartChildIndex() const { return m_startChildIndex; }
    engine::Transform* ParentOfElements() const;
    // Reads the consent texts of content in the system's language (Init does this); false when content has none.
    bool LoadConsentTexts();
    // The consent texts in the current language; null when content has none.
    const UserConsentLocalization* ConsentTexts() const { return m_consentTexts.get(); }
    // Those of the current manager, or null.
    static const UserConsentTexts* CurrentConsentTexts();
    // The consent manager's dialog: the consent window opened through this manager.
    UIConsentDialog& ConsentDialog() { return m_consentDialog; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The back key as the manager hands it out each frame (tests and tools may call it).
    void HandleBackKey();

protected:
    virtual void OnActiveSceneChanged();
    virtual void RemoveInternal(UIElement& element, FinalAction finalAction);
    virtual void OnUniqueElementActivated(UIElement& element, UILifeTime lifeTime, bool justAdded) {}
    virtual UIElement* AddUIElementInternal(const engine::Template& source, UILifeTime lifeTime,
                                            const engine::Vector2* anchoredPosition, bool bSetOtherElementsNonInteractable,
                                            int layer, bool isUnique);
    virtual void OnElementStateChanged(UIElement& element, bool isOpening);

private:
    struct RegistryEntry {
        std::string name;
        engine::Ref<UIElement> element;
    };

    void OnConsentFlowDone();
    void EnsureStaging();
    // "" when the template can be opened; checked once per template.
    const std::string& TemplateProblemOf(const engine::Template& source);
    RegistryEntry* FindEntry(const std::string& name);
    const RegistryEntry* FindEntry(const std::string& name) const;
    UIElement* ElementAtChild(int childIndex) const;
    void UpdateSiblingIndex(UIElement& element);
    void SetElementsNonInteractable(UIElement& newElement, int end);
    void RestoreInteractableBelow(UIElement& element);

    std::vector<RegistryEntry> m_elementMap;   // few entries: a list keeps the registration order
    engine::Ref<engine::GameObject> m_parentOfElements;
    engine::Ref<engine::GameObject> m_staging;   // inactive: new copies wait here until they are constructed
    int m_startChildIndex = 0;
    engine::Ref<UIElement> m_blackBackground;
    engine::Ref<UIElement> m_privacyPolicy;
    engine::Ref<UIElement> m_privacyPolicyBanner;
    // The game's layers until Init gives them.
    int m_messageBoxLayer = LayerNumber(UILayer::MessageBox);
    int m_popupWindowLayer = LayerNumber(UILayer::PopupWindow);
    int m_blackBackgroundLayer = LayerNumber(UILayer::BlackBackground);
    int m_privacyPolicyLayer = LayerNumber(UILayer::PrivacyPolicy);
    int m_debugUILayer = LayerNumber(UILayer::DebugUI);
    IPrivacyPolicySaveData* m_privacyPolicySaveData = nullptr;
    int m_popupWindowCount = 0;
    int m_numOpenMessageBoxes = 0;
    bool m_isPrivacyPolicyDone = false;
    bool m_initialized = false;
    bool m_attachConsentDialog = true;

    ConsentGateHooks m_gateHooks;
    sdk::IConsentManager* m_consent = nullptr;
    sdk::IAdMediationSdk* m_ads = nullptr;
    std::unique_ptr<UserConsentLocalization> m_consentTexts;   // a copy: the language is chosen per run
    UIConsentDialog m_consentDialog {*this};
    engine::Input* m_input = nullptr;
    engine::Subscription m_sceneChanged;

    std::unordered_map<const engine::Template*, std::string> m_templateProblems;
    struct SortItem {
        UIElement* element;
        engine::Transform* transform;
    };
    std::vector<SortItem> m_sortScratch;
};

}  // namespace game
