/*
 * Runs the skin window by polling: Awake builds one element for each skin in the table, and
 * FrameStep then copies the skin system's state onto elements, tabs, buttons and texts every frame
 * until the window closes. Tab and swipe clicks just change the category indices, and the next
 * step shows the result. A horizontal category takes its selection from the centred element and a
 * grid category from a click; both store it in the system's m_selectedSkinIndex, which the buy and
 * equip buttons act on. The random unlock is a coroutine, and m_unlockCoroutineRunning blocks buy,
 * equip and close clicks while it runs.
 */
#include "ui/game/UISkinUnlock.h"

#include "ads/GameRewardedAdButton.h"
#include "audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/shared/NumberFormat.h"
#include "game/skins/SkinSystem.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIScrollView.h"
#include "ui/game/UISkinElement.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char* kSourceBuy = "skin_selection_buy";
constexpr const char* kSourceRvSelected = "rv_skin_unlock_selected";
constexpr const char* kSourceRandom = "skin_selection_unlock_random";
constexpr const char* kSoundRandomTick = "skin_unlock_random_tick";

// The frame step calls this for many objects, so the state is compared first and SetActive runs
// just on a real change. A null pointer is ignored, which lets callers pass optional references
// straight through.
void Show(const engine::Component* component, bool show) {
    if (component && component->GetGameObject().ActiveSelf() != show) component->GetGameObject().SetActive(show);
}
void Show(engine::GameObject* object, bool show) {
    if (object && object->ActiveSelf() != show) object->SetActive(show);
}
void SetText(engine::Text* text, const std::string& value) {
    // The texts are formatted anew every frame, and this comparison keeps an unchanged string from
    // being set again.
    if (text && text->m_text != value) text->SetText(value);
}
void PlayTick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(kSoundRandomTick);
}
std::string FormatCount(std::string format, int count, int total) {
    // The first occurrence of each placeholder is replaced: "{0}/{1}" with 3 and 12 gives "3/12".
    // A format without a placeholder simply leaves that number out. The string is taken by value,
    // so the caller's format stays intact for the next frame.
    if (const size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, std::to_string(count));
    if (const size_t at = format.find("{1}"); at != std::string::npos) format.replace(at, 3, std::to_string(total));
    return format;
}

// A tab's look: its image takes one colour (and sprite), its label the other.
void ColourTab(engine::Button* tab, bool selected, const engine::Color& on, const engine::Color& off,
               const engine::AssetRef<engine::Sprite>* onSprite, const engine::AssetRef<engine::Sprite>* offSprite) {
    if (!tab) return;
    if (engine::Image* image = tab->GetComponent<engine::Image>()) {
        image->SetColor(selected ? on : off);
        // The sprite pointer is null for sub-category tabs, and a category tab may have no sprite
        // set. In both cases the image keeps the sprite it has and only its colour changes.
        const engine::AssetRef<engine::Sprite>* sprite = selected ? onSprite : offSprite;
        if (sprite && *sprite) image->SetSprite(*sprite);
    }
    if (engine::Text* label = tab->GetGameObject().GetComponentInChildren<engine::Text>()) {
        label->SetColor(selected ? off : on);
    }
}

}  // namespace

void UISkinUnlockCategory::Describe(engine::Fields<UISkinUnlockCategory>& f) {
    using C = UISkinUnlockCategory;
    f("type", &C::type)("button", &C::button)("elementPrefab", &C::elementPrefab)("elementsParent", &C::elementsParent)(
        "scrollViewObj", &C::scrollViewObj)("customScrollView", &C::customScrollView)(
        "imageEquippedSkin", &C::imageEquippedSkin)("numSubCategories", &C::numSubCategories)(
        "rvUnlockRandomEnabled", &C::rvUnlockRandomEnabled)("rvGetCoinsEnabled", &C::rvGetCoinsEnabled);
}

void UISkinUnlockSubCategory::Describe(engine::Fields<UISkinUnlockSubCategory>& f) {
    f("button", &UISkinUnlockSubCategory::button)("rvUnlockRandomEnabled",
                                                  &UISkinUnlockSubCategory::rvUnlockRandomEnabled)(
        "rvGetCoinsEnabled", &UISkinUnlockSubCategory::rvGetCoinsEnabled);
}

void UISkinUnlock::Describe(engine::Fields<UISkinUnlock>& f) {
    using U = UISkinUnlock;
    DescribeWindow(f);
    f("m_categories", &U::m_categories)("m_subCategories", &U::m_subCategories)("m_buttonClose", &U::m_buttonClose)(
        "m_textCurrentCoins", &U::m_textCurrentCoins)("m_textNumSkinsUnlocked", &U::m_textNumSkinsUnlocked)(
        "m_imageEquippedSkin", &U::m_imageEquippedSkin)("m_formatStringNumSkinsUnlocked",
                                                        &U::m_formatStringNumSkinsUnlocked)(
        "m_animParamCannotBuySkin", &U::m_animParamCannotBuySkin)("m_animParamPopup", &U::m_animParamPopup)(
        "m_popupAnimDelay", &U::m_popupAnimDelay)("m_startCategoryIndex", &U::m_startCategoryIndex)(
        "m_startSubCategoryIndex", &U::m_startSubCategoryIndex)("m_categorySelectedColor", &U::m_categorySelectedColor)(
        "m_categorySelectedSprite", &U::m_categorySelectedSprite)("m_categoryUnSelectedColor",
                                                                  &U::m_categoryUnSelectedColor)(
        "m_categoryUnSelectedSprite", &U::m_categoryUnSelectedSprite)("m_subCategorySelectedColor",
                                                                      &U::m_subCategorySelectedColor)(
        "m_subCategoryUnSelectedColor", &U::m_subCategoryUnSelectedColor)("m_disableWhenTablet",
                                                                          &U::m_disableWhenTablet)(
        "m_tabletAspectThreshold", &U::m_tabletAspectThreshold)("m_vibrationRandomUnlockTick",
                                                                &U::m_vibrationRandomUnlockTick)(
        "m_centerTransform", &U::m_centerTransform)("m_buttonBuyWithCoins", &U::m_buttonBuyWithCoins)(
        "m_buttonRV", &U::m_buttonRV)("m_buttonEquip", &U::m_buttonEquip)("m_buttonScrollLeft", &U::m_buttonScrollLeft)(
        "m_buttonScrollRight", &U::m_buttonScrollRight)("m_buttonUnlockRandom", &U::m_buttonUnlockRandom)(
        "m_buttonRVUnlockRandom", &U::m_buttonRVUnlockRandom)("m_buttonRVGetCoins", &U::m_buttonRVGetCoins)(
        "m_textCostCoins", &U::m_textCostCoins)("m_textRequiredLevel", &U::m_textRequiredLevel)(
        "m_textSkinName", &U::m_textSkinName)("m_textUnlockRandomCost", &U::m_textUnlockRandomCost)(
        "m_textRVGetCoinsAmount", &U::m_textRVGetCoinsAmount)("m_highlight", &U::m_highlight)(
        "m_adRewardGetCoinsFixedAmount", &U::m_adRewardGetCoinsFixedAmount)("m_numAnimSteps", &U::m_numAnimSteps)(
        "m_animStepDelay", &U::m_animStepDelay)("m_animEndDelay", &U::m_animEndDelay)(
        "m_buttonSwipePageLeft", &U::m_buttonSwipePageLeft)("m_buttonSwipePageRight", &U::m_buttonSwipePageRight);
}

std::string UISkinUnlock::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // The position in m_categories is cast to SkinCategory throughout this window, and a skin's
    // category is used as an index into the list. The entries therefore have to match the enum in
    // number and order; this check covers the number.
    if (m_categories.size() != static_cast<size_t>(SkinCategory::Count)) {
        return "expected one entry of m_categories per skin category (2)";
    }
    return {};
}

// ---------------------------------------------------------------------------------------------- opening

void UISkinUnlock::Awake() {
    UIWindow::Awake();
    m_system = SkinSystem::Instance();
    // Without a skin system nothing is hooked and no element is built. Enable, FrameStep and the
    // click handlers test m_system again, so the window then stays inert.
    if (!m_system) {
        engine::Log::Error("UISkinUnlock: no skin system");
        return;
    }
    // Buttons that are not set in the template are skipped. The subscriptions are collected in one
    // list because the number of category and sub-category tabs is not fixed.
    const auto hook = [this](const engine::Ref<engine::Button>& button, auto action) {
        if (engine::Button* b = button.Get()) m_subscriptions.push_back(b->OnClick.Subscribe(action));
    };
    hook(m_buttonSwipePageLeft, [this] { ChangeCategory(m_categoryIndex - 1); });
    hook(m_buttonSwipePageRight, [this] { ChangeCategory(m_categoryIndex + 1); });
    hook(m_buttonClose, [this] { OnClose(); });
    hook(m_buttonBuyWithCoins, [this] { OnBuyWithCoins(); });
    hook(m_buttonEquip, [this] { OnEquip(); });
    hook(m_buttonScrollLeft, [this] { OnScroll(-1); });
    hook(m_buttonScrollRight, [this] { OnScroll(1); });
    hook(m_buttonUnlockRandom, [this] { OnUnlockRandom(); });
    HookRewardedButtons();

    // The size is cast to int before 1 is subtracted, and the upper bound is kept at 0 or more,
    // because clamp needs an upper bound that is not below the lower one. With two categories a
    // start index of 5 becomes 1.
    m_categoryIndex = std::clamp(m_startCategoryIndex, 0, std::max(0, static_cast<int>(m_categories.size()) - 1));
    m_subCategoryIndex = m_subCategories.empty() ? 0 : m_startSubCategoryIndex;
    for (size_t i = 0; i < m_categories.size(); ++i) {
        // The scroll views are initialised in this loop because CreateElements, further down, adds
        // elements to them.
        if (UIScrollView* view = m_categories[i].customScrollView.Get()) view->Init();
        // The index is captured by value, so each tab keeps its own position after the loop has
        // moved on.
        hook(m_categories[i].button, [this, i] { ChangeCategory(static_cast<int>(i)); });
    }
    for (size_t i = 0; i < m_subCategories.size(); ++i) {
        hook(m_subCategories[i].button, [this, i] { SetSubCategory(static_cast<int>(i)); });
    }
    // The category indices have to be settled before this call, as it uses them to decide which
    // elements start out active.
    CreateElements();
    const engine::UISystem* ui = engine::UISystem::Find();
    // The ratio is width divided by height, so a screen of 1536 by 2048 gives 0.75 and counts as a
    // tablet when the threshold is below that. The height is tested first to avoid dividing by
    // zero. The objects are hidden once, here, and are not shown again by this window.
    if (ui && ui->ScreenSize().y > 0.f && ui->ScreenSize().x / ui->ScreenSize().y > m_tabletAspectThreshold) {
        for (const engine::Ref<engine::GameObject>& object : m_disableWhenTablet) Show(object.Get(), false);
    }
}

void UISkinUnlock::HookRewardedButtons() {
    if (GameRewardedAdButton* rv = m_buttonRV.Get()) {
        // The first callback notes which skin is selected, and the reward goes to that noted skin.
        // The selection can move between the two callbacks, since the frame step rewrites it from
        // the scroll position.
        rv->Create([this] { m_rvPendingSkinReward = m_system->m_selectedSkinIndex; },
                   [this](bool watched) {
                       if (!watched) return;
                       if (m_rvPendingSkinReward == -1) {
                           engine::Log::Error("m_rvPendingSkinReward == -1");
                           return;
                       }
                       m_system->UnlockSkin(m_rvPendingSkinReward, kSourceRvSelected);
                       m_system->EquipSkin(m_rvPendingSkinReward);
                       // Clearing the index makes the reward count once: a second call without a
                       // new selection ends at the error above.
                       m_rvPendingSkinReward = -1;
                   });
    }
    if (GameRewardedAdButton* rv = m_buttonRVGetCoins.Get()) {
        rv->Create([] {}, [this](bool watched) {
            if (watched) m_system->AddCoins(m_adRewardGetCoinsFixedAmount, true);
        });
    }
    if (GameRewardedAdButton* rv = m_buttonRVUnlockRandom.Get()) {
        rv->Create([] {}, [this](bool watched) {
            // The category is read when the ad ends, and the pool is checked again at that moment
            // because it may have changed since the button was pressed. The price is 0, as the ad
            // has paid for the draw.
            const auto category = static_cast<SkinCategory>(m_categoryIndex);
            if (watched && m_system->HasSkinsToUnlockRandom(category, m_subCategoryIndex)) StartUnlockRandom(0);
        });
    }
}

void UISkinUnlock::CreateElements() {
    const SkinTable& table = m_system->Table();
    // This is the equipped skin of the current category, so elements of other categories start
    // without the mark. FrameStep compares in the same way and moves the mark when the category
    // changes.
    const int equippedHere = m_system->GetEquippedSkin(static_cast<SkinCategory>(m_categoryIndex));
    for (int i = 0; i < table.SkinCount(); ++i) {
        const SkinData& skin = table.Get(i);
        const size_t c = static_cast<size_t>(skin.m_category);
        engine::GameObject* object = nullptr;
        if (c < m_categories.size()) {
            UISkinUnlockCategory& category = m_categories[c];
            // A scroll view creates its own element and takes precedence over the element
            // template. A template without a set parent is placed directly under the window.
            if (UIScrollView* view = category.customScrollView.Get()) {
                object = view->AddElement();
            } else if (category.elementPrefab) {
                engine::GameObject* parent = category.elementsParent.Get();
                object = &engine::Instantiate(category.elementPrefab, parent ? &parent->GetTransform() : &GetTransform());
            }
        }
        UISkinElement* element = object ? object->GetComponent<UISkinElement>() : nullptr;
        if (element) {
            element->Create(i, skin, [this](UISkinElement& e) { OnElementClicked(e); });
            // Create shows the lock objects and the buy objects whatever the skin's state is, so
            // the real state has to be applied after it.
            element->SetUnlocked(m_system->HasUnlockedSkin(i));
            element->SetEquipped(i == equippedHere);
            object->SetActive(InCurrentGroup(skin));
        } else {
            engine::Log::Error("UISkinUnlock: skin {} has no element (its category has neither a scroll view nor "
                               "an element template with a UISkinElement)", i);
        }
        // An entry is added even when the element is null, so that the position in m_elements
        // equals the skin index. If skin 3 has no element, slot 3 stays empty and skin 4 is still
        // found in slot 4. MoveHighlightTo and the selected element rely on this.
        m_elements.emplace_back(element);
    }
}

void UISkinUnlock::Enable() {
    if (!m_system) return;
    m_system->SetSkinPreviewToSelectedInUnlockUI();
    // A skin noted for an ad during an earlier opening must not be handed out in this one.
    m_rvPendingSkinReward = -1;
    m_system->m_isSkinUIActive = true;
    Show(m_highlight.Get(), false);
    m_unlockCoroutineRunning = false;
    // No real index equals -1, so the FrameStep below sees a changed group and starts the entry
    // animation on every opening. Running that step at once also brings the elements and buttons
    // up to date before the next regular update.
    m_lastCategoryIndex = m_lastSubCategoryIndex = -1;
    FrameStep();
}

UISkinElement* UISkinUnlock::SelectedElement() const { return m_selectedElement.Get(); }

void UISkinUnlock::OnDisable() {
    UIWindow::OnDisable();
    // Enable sets this flag, and clearing it here covers the window being disabled in any way, not
    // just through the close button.
    if (m_system) m_system->m_isSkinUIActive = false;
}

// ---------------------------------------------------------------------------------------------- frame step

bool UISkinUnlock::InCurrentGroup(const SkinData& skin) const {
    // Both indices have to match. ChangeCategory uses sub-category 0 for a category without
    // sub-categories, so the skins of such a category need 0 in their data to appear after a
    // switch.
    return static_cast<int>(skin.m_category) == m_categoryIndex && skin.m_subCategory == m_subCategoryIndex;
}

UISkinUnlockCategory* UISkinUnlock::CurrentCategory() {
    return m_categoryIndex >= 0 && static_cast<size_t>(m_categoryIndex) < m_categories.size()
        ? &m_categories[m_categoryIndex] : nullptr;
}

bool UISkinUnlock::SubCategoryFlag(bool UISkinUnlockSubCategory::*flag) const {
    const UISkinUnlockCategory& category = m_categories[m_categoryIndex];
    // With no sub-category to ask, the answer is true and the category's own flag decides alone. A
    // negative index becomes a huge value in the cast and takes the same path. The category index
    // is not checked here, so callers must have passed FrameStep's check first.
    if (category.numSubCategories <= 0 || static_cast<size_t>(m_subCategoryIndex) >= m_subCategories.size()) return true;
    return m_subCategories[m_subCategoryIndex].*flag;
}

void UISkinUnlock::Update() {
    UIWindow::Update();
    // A closing window keeps its last look and no longer rewrites the selected skin while it goes
    // away.
    if (!IsClosing()) FrameStep();
}

// The order of the steps matters. Elements and scroll views are switched first, because finding
// the highlighted skin depends on what is active; that step then writes m_selectedSkinIndex, which
// the buttons and the name text read further down.
void UISkinUnlock::FrameStep() {
    UISkinUnlockCategory* category = CurrentCategory();
    if (!m_system || !category) return;
    const int last = static_cast<int>(m_categories.size()) - 1;
    Show(m_buttonSwipePageLeft.Get(), m_categoryIndex > 0);
    Show(m_buttonSwipePageRight.Get(), m_categoryIndex < last);

    for (const engine::Ref<UISkinElement>& ref : m_elements) {
        if (UISkinElement* element = ref.Get()) {
            const bool shown = InCurrentGroup(*element->Data());
            if (element->GetGameObject().ActiveSelf() != shown) element->GetGameObject().SetActive(shown);
        }
    }
    UpdateTabs();
    UpdateHighlightedSkin(*category);

    const auto categoryType = static_cast<SkinCategory>(m_categoryIndex);
    const int equipped = m_system->GetEquippedSkin(categoryType);
    const int completed = m_system->GetNumLevelsCompleted();
    for (const engine::Ref<UISkinElement>& ref : m_elements) {
        UISkinElement* element = ref.Get();
        if (!element) continue;
        const int skin = element->SkinIndex();
        const bool unlocked = m_system->HasUnlockedSkin(skin);
        if (element->Unlocked() != unlocked) element->SetUnlocked(unlocked);
        if (element->Equipped() != (skin == equipped)) element->SetEquipped(skin == equipped);
        // An owned skin does not show a level lock, whatever its requirement. A locked skin that
        // needs 5 levels shows it at 4 completed and loses it at 5.
        const bool levelLocked = !unlocked && completed < element->Data()->m_requiredCompletedLevelCount;
        // The level state is set before the ad state because SetRVactive reads it to decide
        // whether the ad objects may show.
        if (element->ShowLevelRequired() != levelLocked) element->SetShowLevelRequired(levelLocked);
        const bool rv = !unlocked && element->Data()->HasFlag(SkinFlags::WatchRV);
        if (element->RVactive() != rv) element->SetRVactive(rv);
    }
    if (engine::Image* image = m_imageEquippedSkin.Get(); image && equipped >= 0) {
        image->SetSprite(m_system->GetSkinData(equipped).m_icon);
    }
    UpdateButtons(*category);

    const int selected = m_system->m_selectedSkinIndex;
    // The selection is shared through the skin system and can lie outside the table, so the range
    // is checked before the name is looked up. An invalid selection clears the text.
    const bool hasSelected = selected >= 0 && selected < m_system->SkinCount();
    SetText(m_textSkinName.Get(), hasSelected ? m_system->GetSkinData(selected).m_name : std::string());
    SetText(m_textCurrentCoins.Get(), FormatIdleGameGold(static_cast<double>(m_system->GetCoins())));
    SetText(m_textNumSkinsUnlocked.Get(), FormatCount(m_formatStringNumSkinsUnlocked,
                                                      m_system->GetUnlockedSkinIndices().Count(), m_system->SkinCount()));

    // Comparing with the last group shown catches every way of switching: tabs, swipe buttons and
    // a fresh opening. The indices are stored before the routine starts, so one switch starts one
    // animation.
    if (m_categoryIndex != m_lastCategoryIndex || m_subCategoryIndex != m_lastSubCategoryIndex) {
        m_lastCategoryIndex = m_categoryIndex;
        m_lastSubCategoryIndex = m_subCategoryIndex;
        if (GetGameObject().ActiveInHierarchy()) StartRoutine(EntryAnimation());
    }
}

void UISkinUnlock::UpdateTabs() {
    for (size_t i = 0; i < m_categories.size(); ++i) {
        const UISkinUnlockCategory& category = m_categories[i];
        const bool current = static_cast<int>(i) == m_categoryIndex;
        Show(category.scrollViewObj.Get(), current);
        // Each category has its own equipped skin, so the tab icons are looked up one by one. A
        // negative index means there is no icon to show, and the image is left as it was.
        const int equipped = m_system->GetEquippedSkin(static_cast<SkinCategory>(i));
        if (engine::Image* image = category.imageEquippedSkin.Get(); image && equipped >= 0) {
            image->SetSprite(m_system->GetSkinData(equipped).m_icon);
        }
        ColourTab(category.button.Get(), current, m_categorySelectedColor, m_categoryUnSelectedColor,
                  &m_categorySelectedSprite, &m_categoryUnSelectedSprite);
    }
    // The sub-category tabs are shared by all categories. With three tabs and a category that has
    // two sub-categories, the first two are shown and the third is hidden.
    const int subCount = m_categories[m_categoryIndex].numSubCategories;
    for (size_t i = 0; i < m_subCategories.size(); ++i) {
        engine::Button* tab = m_subCategories[i].button.Get();
        Show(tab, static_cast<int>(i) < subCount);
        ColourTab(tab, static_cast<int>(i) == m_subCategoryIndex, m_subCategorySelectedColor,
                  m_subCategoryUnSelectedColor, nullptr, nullptr);
    }
}

void UISkinUnlock::UpdateHighlightedSkin(const UISkinUnlockCategory& category) {
    // A grid category passes over this block, so the selection made in OnElementClicked stays in
    // place.
    if (category.type == CategoryType::HorizontalScroll) {
        if (const UIScrollView* view = category.customScrollView.Get()) {
            const int centre = view->ElementIndexHorizontalCenter();
            // The scroll view counts its own elements from 0, while m_elements covers the whole
            // table, so the position within the category is counted here. With skins 0 to 2 in the
            // first category and 3 to 4 in the second, centre 1 in the second category selects
            // skin 4.
            int ordinal = 0;
            for (const engine::Ref<UISkinElement>& ref : m_elements) {
                UISkinElement* element = ref.Get();
                if (!element || static_cast<int>(element->Data()->m_category) != m_categoryIndex) continue;
                const bool selected = ordinal++ == centre;
                element->SetSelected(selected);
                if (selected) m_system->m_selectedSkinIndex = element->SkinIndex();
            }
        } else if (const engine::RectTransform* centre = m_centerTransform.Get()) {
            const engine::UIRect area = centre->ScreenRect();
            for (const engine::Ref<UISkinElement>& ref : m_elements) {
                UISkinElement* element = ref.Get();
                if (!element || !element->GetGameObject().ActiveInHierarchy()) continue;
                const engine::RectTransform* rect = engine::RectTransform::Of(element->GetGameObject());
                const engine::UIRect r = rect ? rect->ScreenRect() : engine::UIRect {};
                // An element counts as centred when both corners lie in the centre area, so it has
                // to fit in completely. While none does, as between two elements during a swipe,
                // the last selected index stays. If several fit, the last one in table order sets
                // the index.
                const bool inside = rect && area.Contains(r.Min()) && area.Contains(r.Max());
                element->SetSelected(inside);
                if (inside) m_system->m_selectedSkinIndex = element->SkinIndex();
            }
        }
    }
    const int selected = m_system->m_selectedSkinIndex;
    // The skin index can be used directly as a position because m_elements has one slot per skin,
    // empty slots included.
    m_selectedElement = selected >= 0 && static_cast<size_t>(selected) < m_elements.size()
        ? m_elements[selected] : engine::Ref<UISkinElement>();
}

void UISkinUnlock::UpdateButtons(const UISkinUnlockCategory& category) {
    const auto categoryType = static_cast<SkinCategory>(m_categoryIndex);
    const bool hasPool = m_system->HasSkinsToUnlockRandom(categoryType, m_subCategoryIndex);
    if (engine::Button* random = m_buttonUnlockRandom.Get()) {
        Show(random, hasPool);
        // Two questions are kept apart: an empty pool hides the button, while a running draw or a
        // refusal from the skin system merely makes it unclickable.
        random->SetInteractable(!m_unlockCoroutineRunning && m_system->IsAbleToUnlockRandom(categoryType, m_subCategoryIndex));
    }
    SetText(m_textUnlockRandomCost.Get(),
            FormatLongNumber(m_system->GetCurrentUnlockRandomCost(categoryType, m_subCategoryIndex)));
    if (GameRewardedAdButton* rv = m_buttonRVUnlockRandom.Get()) {
        // The category and its current sub-category must both allow the button; either one can
        // switch it off.
        Show(rv, category.rvUnlockRandomEnabled && SubCategoryFlag(&UISkinUnlockSubCategory::rvUnlockRandomEnabled));
        rv->SetInteractable(hasPool && !m_unlockCoroutineRunning);
    }
    if (GameRewardedAdButton* rv = m_buttonRVGetCoins.Get()) {
        Show(rv, category.rvGetCoinsEnabled && SubCategoryFlag(&UISkinUnlockSubCategory::rvGetCoinsEnabled) && hasPool);
        SetText(m_textRVGetCoinsAmount.Get(), "+" + FormatLongNumber(m_adRewardGetCoinsFixedAmount));
    }

    const bool scroll = category.type == CategoryType::HorizontalScroll;
    const int selected = m_system->m_selectedSkinIndex;
    // The buttons for the selected skin belong to the horizontal layout. In a grid category valid
    // is false, so skin stays null and the buy, ad and equip buttons are all hidden.
    const bool valid = scroll && selected >= 0 && selected < m_system->SkinCount();
    const SkinData* skin = valid ? &m_system->GetSkinData(selected) : nullptr;
    // Being locked implies that skin is not null, which is why the conditions below may use skin
    // right after testing locked. Buy and ad buttons need a locked skin and equip needs an
    // unlocked one, so equip does not appear beside the other two.
    const bool locked = skin && !m_system->HasUnlockedSkin(selected);
    if (engine::Button* buy = m_buttonBuyWithCoins.Get()) {
        Show(buy, locked && skin->HasFlag(SkinFlags::BuyWithCoins));
        buy->SetInteractable(valid && m_system->CanBuySkinWithCoins(selected));
    }
    Show(m_buttonRV.Get(), locked && skin->HasFlag(SkinFlags::WatchRV));
    if (engine::Button* equip = m_buttonEquip.Get()) {
        Show(equip, skin && !locked);
        equip->SetInteractable(valid && m_system->GetEquippedSkin(categoryType) != selected);
    }
    if (engine::Text* cost = m_textCostCoins.Get()) {
        Show(cost, locked);
        if (skin) SetText(cost, FormatIdleGameGold(static_cast<double>(skin->m_costCoins)));
    }
    if (engine::Text* level = m_textRequiredLevel.Get()) {
        Show(level, locked && skin->m_requiredCompletedLevelCount > 0);
        if (skin) SetText(level, "LVL " + std::to_string(skin->m_requiredCompletedLevelCount + m_system->m_requiredLevelOffset));
    }
    Show(m_textSkinName.Get(), scroll);
    const UIScrollView* view = category.customScrollView.Get();
    // The arrows disappear at the ends. With five elements the left one shows from position 1 on
    // and the right one up to position 3. Without a scroll view both are hidden.
    const int centre = view ? view->ElementIndexHorizontalCenter() : 0;
    Show(m_buttonScrollLeft.Get(), scroll && view && centre > 0);
    Show(m_buttonScrollRight.Get(), scroll && view && centre < view->NumElements() - 1);
}

// ---------------------------------------------------------------------------------------------- buttons

bool UISkinUnlock::OnBackKey() {
    // During a random draw the key closes nothing, yet true is returned in both cases.
    if (!m_unlockCoroutineRunning) OnClose();
    return true;
}

void UISkinUnlock::OnClose() {
    // The draw charges and unlocks at its very end, so closing before that would cut it off
    // halfway.
    if (m_unlockCoroutineRunning || IsClosing()) return;
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

void UISkinUnlock::OnBuyWithCoins() {
    if (!m_system || m_unlockCoroutineRunning) return;
    // The index is read once so that the purchase and the equipping concern the same skin. The
    // result of the purchase is not needed, since equipping has no effect on a locked skin.
    const int skin = m_system->m_selectedSkinIndex;
    m_system->BuySkin(skin, kSourceBuy);
    m_system->EquipSkin(skin);   // does nothing while the skin is still locked
}

void UISkinUnlock::OnEquip() {
    if (m_system && !m_unlockCoroutineRunning) m_system->EquipSkin(m_system->m_selectedSkinIndex);
}

void UISkinUnlock::OnScroll(int direction) {
    UISkinUnlockCategory* category = CurrentCategory();
    UIScrollView* view = category ? category->customScrollView.Get() : nullptr;
    if (!view) return;
    // At either end the target stays where it is: position 0 with direction -1 gives 0, and
    // position 4 of five elements with direction 1 gives 4. The inner maximum keeps the bounds
    // valid for an empty view.
    const int target = std::clamp(view->ElementIndexHorizontalCenter() + direction, 0, std::max(0, view->NumElements() - 1));
    view->SetTargetPositionByIndex(target, 0, true);
}

void UISkinUnlock::ChangeCategory(int categoryIndex) {
    if (m_categories.empty()) return;
    // The swipe buttons pass the current index plus or minus one without a check, so the limits
    // are applied here.
    m_categoryIndex = std::clamp(categoryIndex, 0, static_cast<int>(m_categories.size()) - 1);
    const int subCount = m_categories[m_categoryIndex].numSubCategories;
    // The sub-category is carried over where it fits. Coming from index 2, a category with two
    // sub-categories gets index 1, and one without any gets 0.
    m_subCategoryIndex = subCount > 0 ? std::clamp(m_subCategoryIndex, 0, subCount - 1) : 0;
}

// The index comes from a tab's position in m_subCategories and is stored unchecked. FrameStep
// notices the new value, swaps the elements and plays the entry animation.
void UISkinUnlock::SetSubCategory(int subCategoryIndex) { m_subCategoryIndex = subCategoryIndex; }

void UISkinUnlock::OnElementClicked(UISkinElement& element) {
    UISkinUnlockCategory* category = CurrentCategory();
    if (!m_system || !category || category->type != CategoryType::GridClick || m_unlockCoroutineRunning) return;
    const int skin = element.SkinIndex();
    m_system->m_selectedSkinIndex = skin;
    // The order of these tests keeps a click on an owned skin free of charge, because BuySkin is
    // reached just for a locked skin sold for coins. The trigger plays when that purchase fails.
    if (element.Data()->HasFlag(SkinFlags::BuyWithCoins) && !m_system->HasUnlockedSkin(skin) &&
        !m_system->BuySkin(skin, kSourceBuy)) {
        if (engine::Animator* animator = element.GetComponent<engine::Animator>()) animator->SetTrigger(m_animParamCannotBuySkin);
    }
    // This is tried after a failed purchase too, where it does nothing because the skin is still
    // locked. For a skin just bought or already owned, one click is enough to equip it.
    if (m_system->GetEquippedSkin(static_cast<SkinCategory>(m_categoryIndex)) != skin) m_system->EquipSkin(skin);
}

// ---------------------------------------------------------------------------------------------- random unlock

void UISkinUnlock::OnUnlockRandom() {
    const auto category = static_cast<SkinCategory>(m_categoryIndex);
    if (!m_system || m_unlockCoroutineRunning || !m_system->IsAbleToUnlockRandom(category, m_subCategoryIndex)) return;
    // The price is fixed at the click and handed to the routine, which charges it after the
    // animation. The player thus pays the amount that was valid when the button was pressed.
    StartUnlockRandom(m_system->GetCurrentUnlockRandomCost(category, m_subCategoryIndex));
}

void UISkinUnlock::StartUnlockRandom(int price) {
    if (m_unlockCoroutineRunning) return;
    m_unlockCoroutineRunning = true;   // at once: the close button is blocked from this frame on
    StartRoutine(UnlockRandomRoutine(price));
}

// With more than one candidate a draw never repeats the skin shown last, so every hop visibly moves.
int UISkinUnlock::DrawFromPool(int lastShown) {
    engine::Random& random = engine::Random::Shared();
    // The loop below would not end with a single candidate once that skin had been shown. The pool
    // must not be empty here, which the routine checks before the first draw.
    if (m_randomPool.size() == 1) return m_randomPool[0];
    // Starting from the last shown skin makes the loop run at least once. On the first draw this
    // is -1, which matches no skin, so the first pick is accepted.
    int skin = lastShown;
    while (skin == lastShown) skin = m_randomPool[static_cast<size_t>(random.Range(0, static_cast<int>(m_randomPool.size())))];
    return skin;
}

void UISkinUnlock::MoveHighlightTo(int skinIndex) {
    engine::GameObject* highlight = m_highlight.Get();
    UISkinElement* element = skinIndex >= 0 && static_cast<size_t>(skinIndex) < m_elements.size()
        ? m_elements[skinIndex].Get() : nullptr;
    // A skin without an element cannot carry the highlight, which then stays where it was while
    // the draw goes on.
    if (!highlight || !element) return;
    highlight->GetTransform().SetParent(&element->GetTransform(), false);
    if (engine::RectTransform* rect = engine::RectTransform::Of(*highlight)) rect->SetAnchoredPosition({0.f, 0.f});
    // As the last child the highlight comes after the element's own children in their order.
    highlight->GetTransform().SetAsLastSibling();
}

engine::Routine UISkinUnlock::UnlockRandomRoutine(int price) {
    const auto category = static_cast<SkinCategory>(m_categoryIndex);
    // The pool is gathered once and kept for the whole draw, so switching tabs during the
    // animation does not change which skins can be won.
    m_system->GetSkinsForRandomUnlock(category, m_subCategoryIndex, m_randomPool);
    if (m_randomPool.empty()) {
        // The flag was set before this routine started, so leaving early must clear it, or closing
        // and buying would stay blocked.
        m_unlockCoroutineRunning = false;
        co_return;
    }
    Show(m_highlight.Get(), true);
    // A single candidate cannot hop, so two ticks are enough. Otherwise ten steps of 0.1 seconds
    // and an end delay of 0.5 seconds, for example, make a draw of about 1.5 seconds.
    const int hops = m_randomPool.size() == 1 ? 2 : m_numAnimSteps;
    int shown = -1;
    for (int hop = 0; hop < hops; ++hop) {
        shown = DrawFromPool(shown);
        MoveHighlightTo(shown);
        PlayTick();
        GameManager::Vibrate(m_vibrationRandomUnlockTick);   // only when the player has vibration on
        co_await engine::WaitRealtime(m_animStepDelay);
    }
    // The winner is one more draw and differs from the skin shown last when there is a choice.
    // With 4, 7 and 9 in the pool and 7 shown last, it is 4 or 9.
    const int won = DrawFromPool(shown);
    MoveHighlightTo(won);
    PlayTick();
    co_await engine::WaitRealtime(m_animEndDelay);
    // The unlock sound comes from the audio manager's answer to the unlock event.
    Show(m_highlight.Get(), false);
    // A draw paid by an ad arrives with price 0 and skips the charge.
    if (price > 0) m_system->AddCoins(-price, false);   // the unlock below saves
    m_system->UnlockSkin(won, kSourceRandom);
    // The flag is cleared last, after the coins are taken and the skin is unlocked, so no second
    // draw can start in between.
    m_unlockCoroutineRunning = false;
}

engine::Routine UISkinUnlock::EntryAnimation() {
    ++m_entryAnimations;
    // The loop is suspended between elements while its iterator points into m_elements. That holds
    // because the list is filled in Awake and not resized afterwards.
    for (const engine::Ref<UISkinElement>& ref : m_elements) {
        UISkinElement* element = ref.Get();
        // Activity is tested when an element's turn comes, so elements hidden by a tab switch
        // during the animation are passed over.
        if (!element || !element->GetGameObject().ActiveInHierarchy()) continue;
        engine::Animator* animator = element->GetComponent<engine::Animator>();
        if (!animator || !animator->Controller()) continue;
        animator->SetTrigger(m_animParamPopup);
        // The wait comes after a trigger, so skipped elements add no gap. With a delay of 0.05
        // seconds the third element pops up about 0.1 seconds after the first.
        co_await engine::WaitRealtime(m_popupAnimDelay);
    }
}

}  // namespace game
