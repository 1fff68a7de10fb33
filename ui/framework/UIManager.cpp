/*
 * Opens, orders, blocks and closes interface elements made from templates, and holds the consent
 * gate that runs at start-up. Awake picks the parent object and Init fixes the layer numbers, so
 * both come before the first element is opened. Opening builds a copy under an inactive staging
 * object, moves it under the parent, sorts it by layer and may block what lies below it; closing
 * undoes the blocking. Both report to OnElementStateChanged, whose popup count shows and hides the
 * black background. A registry maps template names to live elements for reuse and lookup, while
 * drawing order and blocking are read from the parent's children.
 */
#include "ui/framework/UIManager.h"

#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "save/manager/IPrivacyPolicySaveData.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "sdk/SdkServices.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIPrivacyPolicyWindow.h"
#include "ui/framework/UITemplateCheck.h"
#include "ui/framework/UserConsentLocalization.h"

#include <algorithm>
#include <cassert>

namespace game {
namespace {
engine::Ref<UIManager>& Instance() {
    static engine::Ref<UIManager> instance;   // a Ref reads null once its manager is gone, in any later world too
    return instance;
}
}  // namespace

// ------------------------------------------------------------------------------------------------ set-up and consent gate

void UIManager::Describe(engine::Fields<UIManager>& f) {
    // The strings are the keys content uses to set these references, so renaming one means
    // changing the content too.
    f("m_consentWindowPrefab", &UIManager::m_consentWindowPrefab)(
        "m_privacyPolicyPrefab", &UIManager::m_privacyPolicyPrefab)(
        "m_privacyPolicyBannerPrefab", &UIManager::m_privacyPolicyBannerPrefab)(
        "m_blackBackgroundPrefab", &UIManager::m_blackBackgroundPrefab)("m_messageBoxPrefab", &UIManager::m_messageBoxPrefab)("m_safeAreaChild", &UIManager::m_safeAreaChild);
}

// Defined here because destroying the owned UserConsentLocalization needs its complete type, which
// this file includes.
UIManager::UIManager() = default;
UIManager::~UIManager() = default;

// Null before a manager has awoken and after the current one is gone, so callers test the result.
UIManager* UIManager::InstanceBase() { return Instance().Get(); }

// Elements go under the safe area child when one is set, otherwise directly under the manager's
// own object.
void UIManager::Awake() {
    assert((!Instance() || Instance().Get() == this) && "one window manager per run");
    Instance() = this;
    m_input = engine::Input::Find();
    engine::RectTransform* safeArea = m_safeAreaChild.Get();
    m_parentOfElements = safeArea ? &safeArea->GetGameObject() : &GetGameObject();
}

// Clears the shared reference only if it still points here, so a manager that goes late cannot
// unregister another one.
void UIManager::OnDestroy() {
    if (Instance().Get() == this) Instance().Reset();
}

// Call this before Init: Init looks for a consent manager elsewhere only when none is set here,
// and starts the flow at once.
void UIManager::SetServices(sdk::IConsentManager* consent, sdk::IAdMediationSdk* ads) {
    m_consent = consent;
    m_ads = ads;
}

// Creates the inactive object under which copies are built; a second call does nothing. It is kept
// across scene loads because elements can be opened in later scenes.
void UIManager::EnsureStaging() {
    if (m_staging) return;
    engine::GameObject& staging = GetWorld().CreateGameObject("UIManager staging");
    staging.SetActive(false);
    GetWorld().DontDestroyOnLoad(staging);
    m_staging = &staging;
}

void UIManager::Init(IPrivacyPolicySaveData* privacyPolicySaveData, int messageBoxLayer, int popupWindowLayer,
                     int blackBackgroundLayer, int debugUILayer, int privacyPolicyLayer) {
    assert(!m_initialized && "Init runs once");
    Instance() = this;
    m_initialized = true;
    // CurrentScene elements are cleared through this subscription, so scene changes before Init
    // leave them alone.
    m_sceneChanged = GetWorld().OnActiveSceneChanged.Subscribe([this](int, int) { OnActiveSceneChanged(); });
    EnsureStaging();
    // Children present now are fixed content that sorting, blocking, the back key and scene
    // clean-up leave out. With two such children, managed elements start at index 2. An element
    // opened before Init would be taken for fixed content as well.
    m_startChildIndex = m_parentOfElements ? m_parentOfElements->GetTransform().ChildCount() : 0;
    m_messageBoxLayer = messageBoxLayer;
    m_popupWindowLayer = popupWindowLayer;
    m_blackBackgroundLayer = blackBackgroundLayer;
    m_debugUILayer = debugUILayer;
    m_privacyPolicyLayer = privacyPolicyLayer;
    m_privacyPolicySaveData = privacyPolicySaveData;

    // The result is not used: without texts the failure is logged and the consent flow still
    // starts.
    LoadConsentTexts();

    // Services given through SetServices win. The ad service is looked up only together with a
    // missing consent manager, so a caller that sets consent alone runs without ads.
    if (!m_consent) {
        if (sdk::SdkServices* services = sdk::SdkServices::Find()) {
            m_consent = &services->Consent();
            if (!m_ads) m_ads = &services->AdMediation();
        }
    }
    // Without a consent manager OnConsentFlowDone is not reached, so m_isPrivacyPolicyDone is not
    // set there and the gate hooks are not called.
    if (!m_consent) {
        engine::Log::Error("UIManager: no consent manager, the consent gate stays closed");
        return;
    }
    // Movement, panel and dialog are set before StartFlow, so a flow that finishes at once is not
    // followed by a late lock of the player.
    if (m_gateHooks.setPlayerMovementEnabled) m_gateHooks.setPlayerMovementEnabled(false);
    if (m_gateHooks.setLoadingPanelVisible) m_gateHooks.setLoadingPanelVisible(!m_consent->HasGdprConsent());
    if (m_attachConsentDialog) m_consent->SetDialog(&m_consentDialog);
    // The callback holds a Ref instead of a plain this: if the manager is destroyed before the
    // flow ends, Get returns null and nothing runs.
    engine::Ref<UIManager> self = this;
    m_consent->StartFlow([self] {
        if (UIManager* manager = self.Get()) manager->OnConsentFlowDone();
    });
}

bool UIManager::LoadConsentTexts() {
    const auto texts = engine::Engine::Current().Content().Find<UserConsentLocalization>(kConsentTextsName);
    if (!texts) {
        engine::Log::Error("UIManager: the consent texts \"{}\" are missing from content", kConsentTextsName);
        return false;
    }
    // SelectLanguage changes the object, so the manager works on its own copy and leaves the one
    // in content as it was.
    m_consentTexts = std::make_unique<UserConsentLocalization>(*texts);
    m_consentTexts->SelectLanguage(UserConsentLocalization::SystemLocale());
    engine::Log::Info("[Veltran User Consent Manager] Lang ISO {}", m_consentTexts->CurrentLanguageIso());
    return true;
}

void UIManager::OnConsentFlowDone() {
    if (m_privacyPolicySaveData) {
        m_privacyPolicySaveData->SetHasUserConsentAdvertising(true);
        m_privacyPolicySaveData->SetHasUserConsentAnalytics(true);
        m_privacyPolicySaveData->Save();
    }
    if (m_ads) m_ads->SetHasUserConsent(true);
    m_isPrivacyPolicyDone = true;
    engine::Log::Info("UIManager: consent flow done (GDPR consent {})", m_consent->HasGdprConsent() ? "given" : "refused");
    if (m_gateHooks.setLoadingPanelVisible) m_gateHooks.setLoadingPanelVisible(!m_consent->HasGdprConsent());
    if (m_gateHooks.setPlayerMovementEnabled) m_gateHooks.setPlayerMovementEnabled(true);
}

// ------------------------------------------------------------------------------------------------ opening

const std::string& UIManager::TemplateProblemOf(const engine::Template& source) {
    // Results are cached by the template's address, including the empty string that stands for "no
    // problem". A template is therefore checked once, and one changed later at the same address
    // keeps its first result.
    auto found = m_templateProblems.find(&source);
    if (found == m_templateProblems.end()) found = m_templateProblems.emplace(&source, UITemplateCheck::Check(source)).first;
    return found->second;
}

// Shared part of opening an element. It does not touch the popup count; the public methods call
// OnElementStateChanged themselves once they have a non-null result. Null means the template was
// refused or there is no parent, and the reason is logged.
UIElement* UIManager::AddUIElementInternal(const engine::Template& source, UILifeTime lifeTime,
                                           const engine::Vector2* anchoredPosition,
                                           bool bSetOtherElementsNonInteractable, int layer, bool isUnique) {
    if (const std::string& problem = TemplateProblemOf(source); !problem.empty()) {
        engine::Log::Error("UIManager: cannot open \"{}\": {}", source.Name(), problem);
        return nullptr;
    }
    if (!m_parentOfElements) {
        engine::Log::Error("UIManager: cannot open \"{}\": the manager has no parent for its elements", source.Name());
        return nullptr;
    }
    // The copy is built under an inactive object and constructed there, so its own hooks already see its name,
    // layer and lifetime when it becomes active under the parent of elements.
    EnsureStaging();
    engine::GameObject& object = engine::Instantiate(source, &m_staging->GetTransform());
    UIElement* element = object.GetComponent<UIElement>();
    element->Construct(source.Name(), lifeTime, layer, isUnique);
    engine::RectTransform& rect = engine::RectTransform::Require(object);
    // A null position keeps the one from the template. It is set before the move to the real
    // parent, so the hooks that run on activation already see it.
    if (anchoredPosition) rect.SetAnchoredPosition(*anchoredPosition);
    object.GetTransform().SetParent(&m_parentOfElements->GetTransform(), false);
    // The first live copy of a template holds the name. FindEntry skips entries whose element is
    // gone, so a reopened template gets a new entry, and the dead ones are dropped first.
    if (!FindEntry(source.Name())) {
        std::erase_if(m_elementMap, [](const RegistryEntry& e) { return !e.element; });   // destroyed meanwhile
        m_elementMap.push_back({source.Name(), element});
    }
    UpdateSiblingIndex(*element);
    // Blocking covers the indices below the element, so it has to follow the sorting that gives
    // the element its final index.
    if (bSetOtherElementsNonInteractable) SetElementsNonInteractable(*element, object.GetTransform().SiblingIndex());
    return element;
}

// Makes a new copy on every call, even if the same template is already open;
// ActivateUniqueUIElement is the one that reuses.
UIElement* UIManager::AddUIElement(const engine::Template& source, UILifeTime lifeTime,
                                   bool bSetOtherElementsNonInteractable, int layer) {
    UIElement* element = AddUIElementInternal(source, lifeTime, nullptr, bSetOtherElementsNonInteractable, layer, false);
    if (element) OnElementStateChanged(*element, true);
    return element;
}

UIElement* UIManager::AddUIElement(const engine::Template& source, UILifeTime lifeTime, engine::Vector2 anchoredPosition,
                                   bool bSetOtherElementsNonInteractable, int layer) {
    UIElement* element =
        AddUIElementInternal(source, lifeTime, &anchoredPosition, bSetOtherElementsNonInteractable, layer, false);
    if (element) OnElementStateChanged(*element, true);
    return element;
}

// Shows the single instance of a template, reusing the registered element if it is still usable
// and creating it otherwise. Reuse gives it the new layer and lifetime, starts its opening again
// and puts it on top of its layer.
UIElement* UIManager::ActivateUniqueUIElement(const engine::Template& source, UILifeTime lifeTime,
                                              bool bSetOtherElementsNonInteractable, int layer) {
    RegistryEntry* entry = FindEntry(source.Name());
    UIElement* element = entry ? entry->element.Get() : nullptr;
    // A removed element is on its way to destruction and cannot be shown again, so a new copy is
    // made instead.
    if (element && element->IsRemoved()) element = nullptr;
    bool justAdded = false;
    if (element) {
        engine::GameObject& object = element->GetGameObject();
        // Read before the off and on switch below, which changes this state. Closing has already
        // lowered the popup count, so only an element that was inactive or closing is counted
        // again; reopening a visible popup leaves the count as it is.
        const bool wasInactiveOrClosing = !object.ActiveSelf() || element->IsClosing();
        element->Construct(source.Name(), lifeTime, layer, true);
        // Off and on again, so the opening (enable hook, animation, open event) runs even when it was open.
        object.SetActive(false);
        object.SetActive(true);
        // An earlier close or a modal element above may have left it non-interactable.
        element->SetInteractable(true);
        if (wasInactiveOrClosing) OnElementStateChanged(*element, true);
    } else {
        element = AddUIElementInternal(source, lifeTime, nullptr, bSetOtherElementsNonInteractable, layer, true);
        if (!element) return nullptr;
        OnElementStateChanged(*element, true);
        justAdded = true;
    }
    // Sorted again even after a fresh add: OnElementStateChanged may have inserted the black
    // background and moved the indices that the blocking below relies on.
    UpdateSiblingIndex(*element);
    if (bSetOtherElementsNonInteractable) {
        SetElementsNonInteractable(*element, element->GetTransform().SiblingIndex());
    }
    OnUniqueElementActivated(*element, lifeTime, justAdded);
    return element;
}

// An unset reference is logged and gives null, so callers may pass an optional template without
// testing it first.
UIElement* UIManager::ActivateUniqueUIElement(const engine::AssetRef<engine::Template>& source, UILifeTime lifeTime,
                                              bool bSetOtherElementsNonInteractable, int layer) {
    if (!source) {
        engine::Log::Error("UIManager: cannot open an element: no template is set");
        return nullptr;
    }
    return ActivateUniqueUIElement(*source, lifeTime, bSetOtherElementsNonInteractable, layer);
}

UIElement* UIManager::AddUIElement(const engine::AssetRef<engine::Template>& source, UILifeTime lifeTime,
                                   bool bSetOtherElementsNonInteractable, int layer) {
    if (!source) {
        engine::Log::Error("UIManager: cannot open an element: no template is set");
        return nullptr;
    }
    return AddUIElement(*source, lifeTime, bSetOtherElementsNonInteractable, layer);
}

// ------------------------------------------------------------------------------------------------ closing

void UIManager::RemoveInternal(UIElement& element, FinalAction finalAction) {
    // Input goes off first, so the element takes no clicks while it closes. The popup count drops
    // when closing starts, not when it ends, so the background begins to leave together with the
    // last popup.
    element.SetInteractable(false);
    element.StartClose(finalAction);
    OnElementStateChanged(element, false);
    if (element.HasDisabledOthers()) RestoreInteractableBelow(element);
}

void UIManager::DeactivateUIElement(UIElement* element) {
    // Ignoring inactive and closing elements makes a repeated call harmless; otherwise one popup
    // would lower the count twice.
    if (!element || !element->GetGameObject().ActiveSelf() || element->IsClosing()) return;
    assert(element->IsUnique() && "only unique elements are deactivated");
    RemoveInternal(*element, FinalAction::DisableSelf);
}

void UIManager::RemoveUIElement(UIElement* element) {
    if (!element || element->IsRemoved()) return;
    assert(!element->IsUnique() && "only non-unique elements are removed");
    // Of several copies of one template only the first is registered; removing another keeps that entry.
    auto entry = std::find_if(m_elementMap.begin(), m_elementMap.end(),
                              [&](const RegistryEntry& e) { return e.element.Get() == element; });
    if (entry != m_elementMap.end()) m_elementMap.erase(entry);
    // Set before closing starts: from here on a second removal returns early, and the back key and
    // the restore walk pass this element over.
    element->m_removed = true;
    RemoveInternal(*element, FinalAction::DestroySelf);
}

// Unique elements are switched off and kept for reuse, others are destroyed after closing.
void UIManager::CloseUIElement(UIElement* element) {
    if (!element) return;
    if (element->IsUnique()) {
        DeactivateUIElement(element);
    } else {
        RemoveUIElement(element);
    }
}

// Works on a list copied from the registry, because removing an element erases its registry entry
// during the loop.
void UIManager::CloseAllUIElements(int layer, std::span<UIElement* const> ignoreElements) {
    for (UIElement* element : GetAllUIElements(layer, ignoreElements)) CloseUIElement(element);
}

void UIManager::OnElementStateChanged(UIElement& element, bool isOpening) {
    // The privacy banner is matched by name and left out, so it brings up no black background even
    // when its layer lies in the counted range.
    if (m_privacyPolicyBannerPrefab && element.GetGameObject().Name() == m_privacyPolicyBannerPrefab->Name()) return;
    // Counted layers run from the popup layer up to, but not including, the debug layer. With 4
    // and 8, layers 4 to 7 count. The background's own layer, such as -3, returns here, which ends
    // the nested call made below.
    if (element.Layer() < m_popupWindowLayer || element.Layer() >= m_debugUILayer) return;
    if (isOpening) {
        // The background appears when the count goes from 0 to 1 and leaves when it goes from 1 to
        // 0; popups opened or closed in between do not touch it.
        if (m_popupWindowCount++ == 0 && m_blackBackgroundPrefab) {
            m_blackBackground = ActivateUniqueUIElement(*m_blackBackgroundPrefab, UILifeTime::Permanent, false,
                                                        m_blackBackgroundLayer);
        }
        return;
    }
    if (m_popupWindowCount-- == 1 && m_blackBackgroundPrefab) {
        DeactivateUIElement(m_blackBackground.Get());
        m_blackBackground.Reset();
    }
    if (m_popupWindowCount < 0) {
        engine::Log::Error("popup window count < 0");
        m_popupWindowCount = 0;
    }
}

// Destroys managed elements with the CurrentScene lifetime at once, without a closing animation.
// Permanent elements and the fixed children before m_startChildIndex stay.
void UIManager::OnActiveSceneChanged() {
    engine::GameObject* parent = m_parentOfElements.Get();
    if (!parent) return;
    const auto& children = parent->GetTransform().Children();
    for (int i = m_startChildIndex; i < static_cast<int>(children.size()); ++i) {
        UIElement* element = children[i]->GetGameObject().GetComponent<UIElement>();
        if (!element || element->LifeTime() != UILifeTime::CurrentScene) continue;
        std::erase_if(m_elementMap, [&](const RegistryEntry& e) { return e.element.Get() == element; });
        element->m_removed = true;
        GetWorld().Destroy(element->GetGameObject());
    }
}

// ------------------------------------------------------------------------------------------------ message boxes

UIMessageBox* UIManager::OpenMessageBox(std::string_view title, std::string_view message, int responseMask,
                                        MessageBoxResponse backButtonResponse,
                                        OnMessageBoxCallback callback,
                                        std::any userData, bool isError) {
    if (!m_messageBoxPrefab) {
        engine::Log::Error("UIManager: cannot open a message box: no message box template is set");
        return nullptr;
    }
    // A new modal copy is made per call, so boxes can stack. It is already active when its texts,
    // buttons and callback are set below.
    UIElement* element = AddUIElement(*m_messageBoxPrefab, UILifeTime::Permanent, true, m_messageBoxLayer);
    auto* box = dynamic_cast<UIMessageBox*>(element);
    // A template whose root element is of another type is opened and then removed again, so
    // nothing stays on screen or keeps blocking input.
    if (!box) {
        if (element) RemoveUIElement(element);
        engine::Log::Error("UIManager: \"{}\" has no UIMessageBox on its root", m_messageBoxPrefab.Name());
        return nullptr;
    }
    box->SetTitle(title);
    box->SetMessage(message);
    box->SetButtonTypeMask(responseMask);
    box->OnClickedCallback = std::move(callback);
    box->UserData = std::move(userData);
    box->IsError = isError;
    box->BackButtonResponse = backButtonResponse;
    EventManager::QueueEvent(std::make_shared<MessageBoxEvent>(true, isError, responseMask));
    ++m_numOpenMessageBoxes;
    return box;
}

void UIManager::CloseMessageBox(UIMessageBox* messageBox) {
    // A box that is already closing is ignored, so the open count drops once and one closing event
    // is queued per box.
    if (!messageBox || messageBox->IsRemoved()) return;
    --m_numOpenMessageBoxes;
    // Read before the removal, since the closing event still needs both values.
    const bool isError = messageBox->IsError;
    const int mask = messageBox->ResponseMask();
    RemoveUIElement(messageBox);
    EventManager::QueueEvent(std::make_shared<MessageBoxEvent>(false, isError, mask));
}

// ------------------------------------------------------------------------------------------------ drawing order and blocking

UIElement* UIManager::ElementAtChild(int childIndex) const {
    // Gives null for an index out of range and for a child without a UIElement, so callers can
    // walk plain indices.
    engine::GameObject* parent = m_parentOfElements.Get();
    if (!parent || childIndex < 0 || childIndex >= parent->GetTransform().ChildCount()) return nullptr;
    return parent->GetTransform().GetChild(childIndex)->GetGameObject().GetComponent<UIElement>();
}

// Sorts the managed children by layer, then lifts the given element to the top of its own layer.
// Children without a UIElement are not sorted.
void UIManager::UpdateSiblingIndex(UIElement& element) {
    engine::GameObject* parent = m_parentOfElements.Get();
    if (!parent) return;
    const auto& children = parent->GetTransform().Children();
    m_sortScratch.clear();
    for (int i = m_startChildIndex; i < static_cast<int>(children.size()); ++i) {
        UIElement* child = children[i]->GetGameObject().GetComponent<UIElement>();
        if (!child) continue;
        // std::sort does not keep the order of equal items, so the current index breaks ties and
        // elements within a layer keep their order.
        child->m_prevIndex = i;
        m_sortScratch.push_back({child, children[i]});
    }
    std::sort(m_sortScratch.begin(), m_sortScratch.end(), [](const SortItem& a, const SortItem& b) {
        if (a.element->Layer() != b.element->Layer()) return a.element->Layer() < b.element->Layer();
        return a.element->PrevIndex() < b.element->PrevIndex();
    });
    for (size_t i = 0; i < m_sortScratch.size(); ++i) {
        m_sortScratch[i].transform->SetSiblingIndex(m_startChildIndex + static_cast<int>(i));
    }
    // The element goes to the top of its own layer: just below the first element of a higher layer.
    const auto self = std::find_if(m_sortScratch.begin(), m_sortScratch.end(),
                                   [&](const SortItem& item) { return item.element == &element; });
    if (self == m_sortScratch.end()) return;
    for (auto it = self + 1; it != m_sortScratch.end(); ++it) {
        if (it->element->Layer() > element.Layer()) {
            // The minus one allows for the element leaving its lower place. Take layers 0, 4, 4, 6
            // with the first 4 raised: the 6 is at p = 3, so the element goes to 2, the other 4
            // slides down to 1 and the 6 stays at 3.
            const int p = static_cast<int>(it - m_sortScratch.begin());
            element.GetTransform().SetSiblingIndex(std::max(m_startChildIndex + p - 1, 0));
            return;
        }
    }
    // No higher layer is present, so the top of its layer is the end of the list.
    element.GetTransform().SetAsLastSibling();
}

// Blocks the active elements drawn below the new one; end is exclusive. The flag tells closing
// that there is something to restore.
void UIManager::SetElementsNonInteractable(UIElement& newElement, int end) {
    newElement.m_hasDisabledOthers = true;
    for (int i = m_startChildIndex; i < end; ++i) {
        UIElement* element = ElementAtChild(i);
        if (element && element != &newElement && element->GetGameObject().ActiveInHierarchy()) {
            element->SetInteractable(false);
        }
    }
}

// Walks down from the closing element and gives input back as far as the next modal one. With A,
// modal M, B and the closing modal on top, B and M are restored while A stays blocked by M.
void UIManager::RestoreInteractableBelow(UIElement& closing) {
    for (int i = closing.GetTransform().SiblingIndex() - 1; i >= m_startChildIndex; --i) {
        UIElement* element = ElementAtChild(i);
        if (!element || !element->GetGameObject().ActiveInHierarchy() || element->IsRemoved() || element->IsClosing()) {
            continue;
        }
        assert(element != &closing && "the restore walk never meets the closing element");
        element->SetInteractable(true);
        if (element->HasDisabledOthers()) break;   // the previous modal element keeps blocking what is below it
    }
}

// ------------------------------------------------------------------------------------------------ lookups

UIManager::RegistryEntry* UIManager::FindEntry(const std::string& name) {
    for (RegistryEntry& entry : m_elementMap) {
        // Testing the element as well as the name skips entries whose element is destroyed. The
        // pointer leads into m_elementMap, so do not keep it while entries are added or erased.
        if (entry.name == name && entry.element) return &entry;
    }
    return nullptr;
}

const UIManager::RegistryEntry* UIManager::FindEntry(const std::string& name) const {
    // The other overload only reads the map, so casting const away changes nothing.
    return const_cast<UIManager*>(this)->FindEntry(name);
}

UIElement* UIManager::GetUIElement(const std::string& name) const {
    const RegistryEntry* entry = FindEntry(name);
    return entry ? entry->element.Get() : nullptr;
}

// Lists registered elements of one layer, including unique ones that are currently switched off.
// Further copies of a template whose first copy is registered are not in the list.
std::vector<UIElement*> UIManager::GetAllUIElements(int layer, std::span<UIElement* const> ignoreElements) const {
    std::vector<UIElement*> found;
    for (const RegistryEntry& entry : m_elementMap) {
        UIElement* element = entry.element.Get();
        if (!element || element->Layer() != layer) continue;
        if (std::find(ignoreElements.begin(), ignoreElements.end(), element) != ignoreElements.end()) continue;
        found.push_back(element);
    }
    return found;
}

engine::Canvas* UIManager::GetCanvas() const { return GetComponent<engine::Canvas>(); }

engine::Transform* UIManager::ParentOfElements() const {
    engine::GameObject* parent = m_parentOfElements.Get();
    return parent ? &parent->GetTransform() : nullptr;
}

// ------------------------------------------------------------------------------------------------ privacy window

const UserConsentTexts* UIManager::CurrentConsentTexts() {
    // Null without a manager or without loaded texts. The result points into the manager's own
    // copy, so it must not outlive the manager.
    const UIManager* manager = InstanceBase();
    const UserConsentLocalization* texts = manager ? manager->ConsentTexts() : nullptr;
    return texts ? &texts->Current() : nullptr;
}

UIElement* UIManager::ShowPrivacyPolicy(bool forceShow, PrivacyPolicyState state) {
    const engine::AssetRef<engine::Template>& prefab =
        state == PrivacyPolicyState::Banner ? m_privacyPolicyBannerPrefab : m_privacyPolicyPrefab;
    UIElement* element = ActivateUniqueUIElement(prefab, UILifeTime::Permanent, false, m_privacyPolicyLayer);
    if (!element) return nullptr;
    (state == PrivacyPolicyState::Banner ? m_privacyPolicyBanner : m_privacyPolicy) = element;
    const IPrivacyPolicySaveData* data = m_privacyPolicySaveData;
    // The window is activated first and closed again if it is not needed, so the caller gets the
    // element in both cases; a non-null result does not mean it stays open. Without save data it
    // counts as needed.
    const bool needed = forceShow || !data || !data->HasUserConsentAdvertising() || !data->HasUserConsentAnalytics() ||
                        !data->HasSeenPrivacyPolicy();
    if (!needed) DeactivateUIElement(element);
    return element;
}

bool UIManager::IsPrivacyPolicyWindowActive() const {
    const UIElement* window = m_privacyPolicy.Get();
    // The consent dialog counts too, so this can be true while the privacy window itself is closed
    // or was never created.
    if (window && window->GetGameObject().ActiveInHierarchy() && window->Enabled()) return true;
    return m_consentDialog.IsOpen();
}

// ------------------------------------------------------------------------------------------------ per frame

void UIManager::Update() {
    // Input may not have been found in Awake; then the back key is ignored.
    if (m_input && m_input->BackPressed()) HandleBackKey();
}

void UIManager::HandleBackKey() {
    engine::GameObject* parent = m_parentOfElements.Get();
    if (!parent) return;
    // Goes from the topmost element down and stops at the first whose OnBackKey returns true.
    // Blocked elements are skipped, so the key does not reach windows under a modal one. The child
    // is looked up anew at each step because a handler may change the list.
    for (int i = parent->GetTransform().ChildCount() - 1; i >= m_startChildIndex; --i) {
        UIElement* element = ElementAtChild(i);
        if (!element || !element->GetGameObject().ActiveInHierarchy() || element->IsRemoved() || element->IsClosing() ||
            !element->IsInteractable()) {
            continue;
        }
        if (element->OnBackKey()) return;
    }
}

}  // namespace game
