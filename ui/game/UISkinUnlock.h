#pragma once
// The skin window: every skin by category (and sub-category), which are locked, unlocked and equipped, and the
// ways to unlock them: buy the highlighted skin, watch a rewarded ad for it, earn coins with an ad, or a random
// unlock (coins or an ad) whose highlight hops over the candidates before it lands. While it is open the preview
// stage shows the highlighted skin. A unique Permanent window on the popup layer, opened by the HUD's skin button
// and the skin-selection NPC zone; the opener calls Enable right after activating it.
//
// Sections: designer values · opening · frame step · buttons · random unlock.

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/time/Event.h"
#include "game/shared/SkinTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/game/INpcWindow.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Template;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;
class IRewardedAdButton;
class SkinSystem;
class UIScrollView;
class UISkinElement;

enum class CategoryType : int32_t { HorizontalScroll = 0, GridClick = 1 };

struct UISkinUnlockCategory {
    static void Describe(engine::Fields<UISkinUnlockCategory>& f);
    CategoryType type = CategoryType::HorizontalScroll;
    engine::Ref<engine::Button> button;                  // the tab
    engine::AssetRef<engine::Template> elementPrefab;    // a UISkinElement, used without a scroll view
    engine::Ref<engine::GameObject> elementsParent;      // used without a scroll view
    engine::Ref<engine::GameObject> scrollViewObj;       // shown while the category is current
    engine::Ref<UIScrollView> customScrollView;          // optional
    engine::Ref<engine::Image> imageEquippedSkin;        // optional
    int numSubCategories = 0;
    bool rvUnlockRandomEnabled = false;
    bool rvGetCoinsEnabled = false;
};

struct UISkinUnlockSubCategory {
    static void Describe(engine::Fields<UISkinUnlockSubCategory>& f);
    engine::Ref<engine::Button> button;
    bool rvUnlockRandomEnabled = false;
    bool rvGetCoinsEnabled = false;
};

class UISkinUnlock final : public UIWindow, public INpcWindow {
public:
    static void Describe(engine::Fields<UISkinUnlock>& f);
    std::vector<UISkinUnlockCategory> m_categories;   // by SkinCategory
    std::vector<UISkinUnlockSubCategory> m_subCategories;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Text> m_textCurrentCoins;
    engine::Ref<engine::Text> m_textNumSkinsUnlocked;
    engine::Ref<engine::Image> m_imageEquippedSkin;
    std::string m_formatStringNumSkinsUnlocked = "{0}/{1}";
    std::string m_animParamCannotBuySkin = "error";
    std::string m_animParamPopup = "popup";
    float m_popupAnimDelay = 0.005f;   // real seconds between two elements of the entry animation
    int m_startCategoryIndex = 0;
    int m_startSubCategoryIndex = 0;
    engine::Color m_categorySelectedColor {1.f, 0.92156863f, 0.015686275f, 1.f};
    engine::AssetRef<engine::Sprite> m_categorySelectedSprite;
    engine::Color m_categoryUnSelectedColor {0.5f, 0.5f, 0.5f, 1.f};
    engine::AssetRef<engine::Sprite> m_categoryUnSelectedSprite;
    engine::Color m_subCategorySelectedColor {1.f, 0.92156863f, 0.015686275f, 1.f};
    engine::Color m_subCategoryUnSelectedColor {0.5f, 0.5f, 0.5f, 1.f};
    std::vector<engine::Ref<engine::GameObject>> m_disableWhenTablet;
    float m_tabletAspectThreshold = 0.7f;   // width / height above which the screen counts as a tablet
    int m_vibrationRandomUnlockTick = 4;     // haptic kind, light impact
    engine::Ref<engine::RectTransform> m_centerTransform;
    engine::Ref<engine::Button> m_buttonBuyWithCoins;
    engine::Ref<GameRewardedAdButton> m_buttonRV;
    engine::Ref<engine::Button> m_buttonEquip;
    engine::Ref<engine::Button> m_buttonScrollLeft;
    engine::Ref<engine::Button> m_buttonScrollRight;
    engine::Ref<engine::Button> m_buttonUnlockRandom;
    engine::Ref<GameRewardedAdButton> m_buttonRVUnlockRandom;
    engine::Ref<GameRewardedAdButton> m_buttonRVGetCoins;
    engine::Ref<engine::Text> m_textCostCoins;
    engine::Ref<engine::Text> m_textRequiredLevel;
    engine::Ref<engine::Text> m_textSkinName;
    engine::Ref<engine::Text> m_textUnlockRandomCost;
    engine::Ref<engine::Text> m_textRVGetCoinsAmount;
    engine::Ref<engine::GameObject> m_highlight;
    int m_adRewardGetCoinsFixedAmount = 200;
    int m_numAnimSteps = 9;
    float m_animStepDelay = 0.25f;   // real seconds
    float m_animEndDelay = 1.f;      // real seconds
    engine::Ref<engine::Button> m_buttonSwipePageLeft;
    engine::Ref<engine::Button> m_buttonSwipePageRight;

    NpcWindowType GetNpcWindowType() const override { return NpcWindowType::SkinSelection; }

    // --- opening
    void Enable();
    int CategoryIndex() const { return m_categoryIndex; }
    int SubCategoryIndex() const { return m_subCategoryIndex; }
    const std::vector<engine::Ref<UISkinElement>>& Elements() const { return m_elements; }
    UISkinElement* SelectedElement() const;
    bool IsUnlockRunning() const { return m_unlockCoroutineRunning; }
    int EntryAnimationsPlayed() const { return m_entryAnimations; }

    // --- buttons (also the autoplay's way in)
    void OnClose();
    void OnBuyWithCoins();
    void OnEquip();
    void OnScroll(int direction);
    void OnUnlockRandom();
    void ChangeCategory(int categoryIndex);
    void SetSubCategory(int subCategoryIndex);
    void OnElementClicked(UISkinElement& element);

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    bool OnBackKey() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    // --- frame step
    void FrameStep();
    void UpdateTabs();
    void UpdateHighlightedSkin(const UISkinUnlockCategory& category);
    void UpdateButtons(const UISkinUnlockCategory& category);
    bool SubCategoryFlag(bool UISkinUnlockSubCategory::*flag) const;
    bool InCurrentGroup(const SkinData& skin) const;
    UISkinUnlockCategory* CurrentCategory();
    void CreateElements();
    void HookRewardedButtons();

    // --- random unlock
    void StartUnlockRandom(int price);
    engine::Routine UnlockRandomRoutine(int price);
    engine::Routine EntryAnimation();
    void MoveHighlightTo(int skinIndex);
    int DrawFromPool(int lastShown);

    SkinSystem* m_system = nullptr;
    int m_categoryIndex = 0;
    int m_subCategoryIndex = 0;
    std::vector<engine::Ref<UISkinElement>> m_elements;   // entry i shows skin i
    engine::Ref<UISkinElement> m_selectedElement;
    int m_rvPendingSkinReward = -1;
    bool m_unlockCoroutineRunning = false;
    int m_lastCategoryIndex = -1;
    int m_lastSubCategoryIndex = -1;
    int m_entryAnimations = 0;
    std::vector<int> m_randomPool;   // kept so the per-frame checks allocate nothing
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace game

template <> struct engine::EnumNames<game::CategoryType> {
    static constexpr std::pair<game::CategoryType, std::string_view> values[] = {
        {game::CategoryType::HorizontalScroll, "HorizontalScroll"}, {game::CategoryType::GridClick, "GridClick"}};
};
